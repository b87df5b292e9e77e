# Just enough of PyGObject for the file-manager extension to be imported and driven where GNOME
# Files is not installed.
def require_version(name, version):
    pass
