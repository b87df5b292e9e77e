// Linked with one window library as a whole: it builds only if that library needs nothing
// from the libraries above it.
int main() { return 0; }
