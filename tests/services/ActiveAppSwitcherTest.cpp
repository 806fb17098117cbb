// The switching decision on a fake timer: settling, uploads, unapplied edits, modal dialogs and
// the program's own windows.
#include <gtest/gtest.h>

#include "services/ActiveAppSwitcher.h"

namespace brevak {
namespace {

using namespace std::chrono_literals;

// Time moves only when the test says so.
class FakeTimer final : public SwitchTimer {
public:
    // A new Start overwrites the waiting callback and its due time, so at most one wait exists and
    // a restart counts from now_.
    void Start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        due_ = now_ + delay;
        fire_ = std::move(fire);
    }
    void Stop() override { fire_ = nullptr; }
    void Advance(std::chrono::milliseconds by)
    {
        now_ += by;
        if (fire_ && now_ >= due_) {
            // The callback is taken out before it runs, so it may call Start itself without its
            // new wait being cleared, and Running() is already false inside it.
            auto f = std::move(fire_);
            fire_ = nullptr;
            f();
        }
    }
    bool Running() const { return fire_ != nullptr; }

private:
    std::chrono::milliseconds now_{0}, due_{0};
    std::function<void()> fire_;
};

// Drives the switcher through hooks that read the members below at call time, so a test changes
// the surroundings by assigning current_, edits_ or modal_ and reads the outcome from switches_
// and told_.
class ActiveAppSwitcherTest : public ::testing::Test {
protected:
    ActiveAppSwitcherTest()
    {
        AppSwitchHooks hooks;
        hooks.currentLine = [this] { return current_; };
        hooks.lineCount = [this] { return lineCount_; };
        hooks.hasUnappliedChanges = [this] { return edits_; };
        hooks.modalDialogOpen = [this] { return modal_; };
        // Moves current_ as a finished switch would; otherwise a second activation of the same
        // application would look like a switch still to be made.
        hooks.switchAndUpload = [this](const AppSwitch& s) {
            switches_.push_back(s);
            current_ = s.line;
        };
        hooks.tellHeld = [this](AppSwitchHeld held, const AppSwitch& s) {
            told_.push_back({held, s.line});
        };
        switcher_ = std::make_unique<ActiveAppSwitcher>(
            timer_, hooks, std::vector<std::string>{"Brevak-10800dpi", "brevak-10800dpi.desktop"},
            4242);
        AppRules rules;
        std::string why;
        SetAppRule(rules, "xeyes", 2, why);
        SetAppRule(rules, "xclock", 3, why);
        switcher_->SetRules(rules);
    }

    // The default pid differs from the 4242 given to the switcher as its own, so only a test that
    // passes 4242 matches by process.
    void Front(std::vector<std::string> names, int pid = 100)
    {
        switcher_->OnActiveApplication({std::move(names), pid});
    }
    std::vector<int> Lines() const
    {
        std::vector<int> out;
        for (const auto& s : switches_) out.push_back(s.line);
        return out;
    }

    // Declared before switcher_, so the timer is destroyed after the switcher that was given it.
    FakeTimer timer_;
    std::unique_ptr<ActiveAppSwitcher> switcher_;
    int current_ = 1;
    int lineCount_ = 3;
    bool edits_ = false;
    bool modal_ = false;
    std::vector<AppSwitch> switches_;
    std::vector<std::pair<AppSwitchHeld, int>> told_;
};

TEST_F(ActiveAppSwitcherTest, SwitchesOnceTheFocusHasSettled)
{
    // The rule is for xeyes, yet the app reported is the first name in the list, XEyes.
    Front({"XEyes", "xeyes"});
    timer_.Advance(299ms);
    EXPECT_TRUE(switches_.empty());
    timer_.Advance(1ms);
    ASSERT_EQ(Lines(), std::vector<int>{2});
    EXPECT_EQ(switches_[0].app, "XEyes");
    EXPECT_TRUE(switches_[0].byRule);

    // The same application again, or one without a rule and no default: nothing.
    Front({"xeyes"});
    timer_.Advance(300ms);
    Front({"XTerm"});
    timer_.Advance(300ms);
    Front({});
    timer_.Advance(300ms);
    EXPECT_EQ(Lines(), std::vector<int>{2});
}

TEST_F(ActiveAppSwitcherTest, AltTabThroughFiveWindowsSwitchesOnce)
{
    // Windows come 100 ms apart, so each restarts the 300 ms wait before it ends. After the loop
    // the last xeyes has waited 100 ms, and the next 200 ms complete it.
    const char* windows[] = {"xclock", "xterm", "xeyes", "xclock", "xeyes"};
    for (const char* w : windows) {
        Front({w});
        timer_.Advance(100ms);
    }
    EXPECT_TRUE(switches_.empty());
    timer_.Advance(200ms);
    EXPECT_EQ(Lines(), std::vector<int>{2}) << "the last one, xeyes";
    timer_.Advance(1000ms);
    EXPECT_EQ(switches_.size(), 1u);
}

TEST_F(ActiveAppSwitcherTest, DefaultLineForUnknownApplicationsAndTheDesktop)
{
    AppRules rules = switcher_->Rules();
    rules.defaultLine = 1;
    switcher_->SetRules(rules);
    // The current line has to differ from the default, or there would be nothing to switch.
    current_ = 3;
    Front({});  // the desktop
    timer_.Advance(300ms);
    ASSERT_EQ(Lines(), std::vector<int>{1});
    EXPECT_FALSE(switches_[0].byRule);
}

TEST_F(ActiveAppSwitcherTest, AnActivationDuringAnUploadIsTakenAfterItNewestWins)
{
    switcher_->SetUploadRunning(true);
    Front({"xeyes"});
    timer_.Advance(300ms);
    Front({"xclock"});
    timer_.Advance(300ms);
    EXPECT_TRUE(switches_.empty());
    EXPECT_TRUE(switcher_->Pending());
    switcher_->SetUploadRunning(false);
    EXPECT_EQ(Lines(), std::vector<int>{3});
    EXPECT_FALSE(switcher_->Pending());

    // Still settling when the upload ends: the settle wait decides, once.
    switcher_->SetUploadRunning(true);
    Front({"xeyes"});
    timer_.Advance(100ms);
    switcher_->SetUploadRunning(false);
    EXPECT_EQ(Lines(), std::vector<int>{3});
    timer_.Advance(200ms);
    EXPECT_EQ(Lines(), (std::vector<int>{3, 2}));
}

TEST_F(ActiveAppSwitcherTest, UnappliedEditsOrAModalDialogHoldTheSwitchAndSaySoOnce)
{
    struct Case {
        const char* name;
        bool edits, modal;
        AppSwitchHeld held;
    };
    const Case cases[] = {
        {"unapplied edits", true, false, AppSwitchHeld::UnappliedChanges},
        {"modal dialog", false, true, AppSwitchHeld::ModalDialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switcher is shared by both cases while the members are reset. The second case
        // therefore also shows that a hold for a different reason is told, although no switch came
        // after the last message.
        current_ = 1;
        switches_.clear();
        told_.clear();
        edits_ = c.edits;
        modal_ = c.modal;
        for (const char* w : {"xeyes", "xclock", "xeyes"}) {
            Front({w});
            timer_.Advance(300ms);
        }
        EXPECT_TRUE(switches_.empty());
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0].first, c.held);
        EXPECT_EQ(told_[0].second, 2);
        // Nothing is switched later behind the user's back...
        edits_ = modal_ = false;
        timer_.Advance(1000ms);
        EXPECT_TRUE(switches_.empty());
        // ...the next activation switches, and a later hold is told again.
        Front({"xclock"});
        timer_.Advance(300ms);
        EXPECT_EQ(Lines(), std::vector<int>{3});
        edits_ = c.edits;
        modal_ = c.modal;
        Front({"xeyes"});
        timer_.Advance(300ms);
        EXPECT_EQ(told_.size(), 2u);
        edits_ = modal_ = false;
    }
}

TEST_F(ActiveAppSwitcherTest, OwnWindowsChangeNothing)
{
    Front({"xeyes"});
    timer_.Advance(100ms);
    // Our window by class or desktop file name, or by process id: the pending xeyes goes on.
    Front({"Brevak-10800dpi", "brevak-10800dpi"});
    Front({"brevak-10800dpi"}, 0);
    Front({"something"}, 4242);
    // The own windows did not restart the wait: 100 ms before them and 200 ms now make 300.
    timer_.Advance(200ms);
    EXPECT_EQ(Lines(), std::vector<int>{2});
    current_ = 1;
    Front({"BREVAK-10800DPI"});
    timer_.Advance(1000ms);
    EXPECT_EQ(Lines(), std::vector<int>{2});

    // No window for a moment on the way to ours: with a default line, that moment would switch.
    AppRules rules = switcher_->Rules();
    rules.defaultLine = 3;
    switcher_->SetRules(rules);
    Front({});
    timer_.Advance(50ms);
    // Here the own window cancels the wait that the empty activation began, whereas the pending
    // xeyes above survived it.
    Front({"Brevak-10800dpi"});
    timer_.Advance(1000ms);
    EXPECT_EQ(Lines(), std::vector<int>{2});
}

TEST_F(ActiveAppSwitcherTest, OffOrAMissingLineDoesNothing)
{
    lineCount_ = 2;
    Front({"xclock"});  // line 3 is not in the list
    timer_.Advance(300ms);
    EXPECT_TRUE(switches_.empty());

    AppRules rules = switcher_->Rules();
    rules.enabled = false;
    Front({"xeyes"});
    // The wait for xeyes is running at this point. Neither it nor the activation that follows may
    // switch or leave the timer running.
    switcher_->SetRules(rules);  // turned off while settling
    timer_.Advance(300ms);
    Front({"xeyes"});
    timer_.Advance(300ms);
    EXPECT_TRUE(switches_.empty());
    EXPECT_FALSE(timer_.Running());
}

}  // namespace
}  // namespace brevak
