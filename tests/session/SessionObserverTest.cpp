// The session changes its tree only after telling every view, so that no view is left holding a
// freed node. The views here hold a node and read it whenever they hear something, as a view
// that draws it does: under AddressSanitizer a node freed before its views heard fails here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/UserPrompts.h"
#include "shell/session/OrvalisSession.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Writes each event under its label into a list that several views can share, so a test can
// compare the order of events across views as well as within one.
class THoldingView final : public TScopedSessionObserver {
 public:
  THoldingView(TOrvalisSession& session, std::string label, std::vector<std::string>& heard)
      : TScopedSessionObserver(session), Session(session), Label(std::move(label)), Heard(heard) {}

  const TSizingNode* Held = nullptr;
  std::function<void()> OnRunStarted;  // what else the view does when a run starts

  void RunStarted() override {
    // The note comes before Held is cleared, so the record shows which node was held and reads it
    // while it must still be alive.
    Note("run started");
    Held = nullptr;
    if (OnRunStarted) OnRunStarted();
  }
  void RunEnded(bool started) override { Note(started ? "run ended" : "run ended, not started"); }
  void TreeReplacing() override {
    Note("replacing");
    Held = nullptr;
  }
  // The count is taken during the call, so the record shows what the tree held when the view was
  // told.
  void TreeReplaced() override { Note("replaced, top nodes " + std::to_string(Session.Tree.TopLevelCount())); }
  // Looks the branch up by id and compares addresses, which proves that the tree still holds this
  // very node. Then it walks from Held up through its parents and lets go if the branch is among
  // them: with "inner" held and "gone" removed, the second step matches.
  void NodeRemoving(const TSizingNode& branch) override {
    // The branch is still in the tree, whole.
    Note(std::string("removing ") +
         (Session.Tree.FindNodeById(branch.Data().DirId) == &branch ? "a node of the tree" : "a stray node"));
    for (const TSizingNode* n = Held; n; n = n->Parent())
      if (n == &branch) Held = nullptr;
  }
  void NodeRemoved() override { Note("removed"); }
  void TreeReordering() override { Note("reordering"); }

 private:
  void Note(const std::string& event) {
    Heard.push_back(Label + ": " + event + (Held ? " holding " + Held->DiskPath() : ""));
  }

  // The session and the list are held by reference, so both must outlive the view.
  TOrvalisSession& Session;
  std::string Label;
  std::vector<std::string>& Heard;
};

// Home and Prompts are declared before Session because its initializer uses them. Views made after
// the fixture in a test are destroyed before it, while the session still exists.
struct TSessionFixture {
  test::TTempDir Home;
  test::TTempDir Data;
  TRecordingPrompts Prompts;
  TOrvalisSession Session{TAppPaths::UnderHome(Home.Path(), Home.Path()), Prompts, false};
  std::vector<std::string> Heard;

  TSessionFixture() {
    Data.MakeFile("first/keep/f.dat", 100);
    Data.MakeFile("first/gone/inner/f.dat", 300);
    Data.MakeFile("second/new/f.dat", 70);
  }
  bool Size(const std::string& directory) {
    Session.Input.Directory = directory;
    return Session.RunSizing(false);
  }
  // DiskPath ends with a slash, so one is added to the path sought. Returns null if no node
  // matches.
  TSizingNode* Named(const std::string& relative) const {
    TSizingNode* found = nullptr;
    Session.Tree.ForEachNode([&](TSizingNode& n) {
      if (n.DiskPath() == Data / relative + "/") found = &n;
    });
    return found;
  }
};

}  // namespace

TEST(SessionObserver, ARemovedBranchIsHeardOfWhileItIsThereThenFreed) {
  TSessionFixture f;
  ASSERT_TRUE(f.Size(f.Data / "first"));
  THoldingView graph(f.Session, "graph", f.Heard), treemap(f.Session, "treemap", f.Heard);
  TSizingNode* gone = f.Named("first/gone");
  ASSERT_TRUE(gone);
  // One view holds a node inside the doomed branch and the other a node beside it, so the first
  // must let go and the second must not.
  graph.Held = f.Named("first/gone/inner");
  treemap.Held = f.Named("first/keep");
  const TSizingNode* root = f.Session.Tree.First();
  // Sizes and paths are copied now, because RemoveNode frees the branch and its nodes can't be
  // read afterwards.
  const double before = root->Data().DirSize;
  const double removed = gone->Data().DirSize;
  const std::string inner = graph.Held->DiskPath(), keep = treemap.Held->DiskPath();

  f.Session.RemoveNode(*gone);
  // Both views hear of the removal before either hears that it is done, and treemap still holds
  // its node at the end.
  EXPECT_EQ(f.Heard, (std::vector<std::string>{"graph: removing a node of the tree holding " + inner,
                                               "treemap: removing a node of the tree holding " + keep, "graph: removed",
                                               "treemap: removed holding " + keep}));
  EXPECT_EQ(f.Named("first/gone"), nullptr);
  EXPECT_EQ(f.Named("first/gone/inner"), nullptr);
  // The root must lose exactly the size of the removed branch.
  EXPECT_DOUBLE_EQ(root->Data().DirSize, before - removed);
}

TEST(SessionObserver, AClearOrALoadIsHeardOfBeforeTheTreeGoes) {
  TSessionFixture f;
  ASSERT_TRUE(f.Size(f.Data / "first"));
  THoldingView view(f.Session, "view", f.Heard);
  const std::string first = f.Session.Tree.First()->DiskPath();

  view.Held = f.Session.Tree.First();
  f.Session.ClearTree();
  EXPECT_TRUE(f.Session.Tree.IsEmpty());

  f.Session.ReplaceTree([](TSizingTree& tree) {
    tree.AddTopLevel(TDirInfo{});
    tree.AddTopLevel(TDirInfo{});
  });
  view.Held = f.Session.Tree.First();
  const std::string loaded = view.Held->DiskPath();
  // A reader that fails part-way: the views hear the end all the same, and the failure passes on.
  EXPECT_THROW(f.Session.ReplaceTree([](TSizingTree& tree) {
    // One node is added before the throw, so the last event counts 1: the views see the partly
    // filled tree.
    tree.AddTopLevel(TDirInfo{});
    throw std::runtime_error("unreadable");
  }),
               std::runtime_error);
  // The second "replacing" names no held node, because the clear made the view let go and it took
  // a new one only after that load.
  EXPECT_EQ(f.Heard, (std::vector<std::string>{"view: replacing holding " + first, "view: replaced, top nodes 0",
                                               "view: replacing", "view: replaced, top nodes 2",
                                               "view: replacing holding " + loaded, "view: replaced, top nodes 1"}));
}

TEST(SessionObserver, ARunIsHeardOfBeforeItFreesTheSizingBefore) {
  TSessionFixture f;
  ASSERT_TRUE(f.Size(f.Data / "first"));
  THoldingView view(f.Session, "view", f.Heard);
  view.Held = f.Named("first/gone/inner");
  const std::string inner = view.Held->DiskPath();
  ASSERT_TRUE(f.Size(f.Data / "second"));
  EXPECT_NE(f.Named("second/new"), nullptr);
  // A missing directory still announces a start, then ends with started false, so views let go of
  // their nodes even when no sizing follows.
  EXPECT_FALSE(f.Size(f.Data / "missing"));
  EXPECT_EQ(f.Heard, (std::vector<std::string>{"view: run started holding " + inner, "view: run ended",
                                               "view: run started", "view: run ended, not started"}));
}

TEST(SessionObserver, AViewThatGoesIsToldNoMore) {
  TSessionFixture f;
  ASSERT_TRUE(f.Size(f.Data / "first"));
  THoldingView closing(f.Session, "closing", f.Heard);
  // Kept on the heap so that the callback below can destroy it in the middle of a notification.
  auto closed = std::make_unique<THoldingView>(f.Session, "closed", f.Heard);
  // The first view closes the second while both hear of a run.
  closing.OnRunStarted = [&] { closed.reset(); };
  ASSERT_TRUE(f.Size(f.Data / "second"));
  bool toldFirst = false;
  // Checked inside the callback, where the last event must already be "reordering": the view hears
  // before the order changes.
  f.Session.ReorderTree([&] { toldFirst = f.Heard.back() == "closing: reordering"; });
  EXPECT_TRUE(toldFirst);
  // No line starts with "closed", so the destroyed view was not told even of the run during which
  // it went.
  EXPECT_EQ(f.Heard, (std::vector<std::string>{"closing: run started", "closing: run ended", "closing: reordering"}));
}
