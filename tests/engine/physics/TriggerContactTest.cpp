/*
 * Each test builds a small scene of boxes, steps the world, and compares what the boxes'
 * components were told in OnTriggerEnter with an exact list. Box() makes an object with a collider
 * and, unless asked not to, a ContactLog; the loggers of a test append to the fixture's one `log`,
 * so the strings also record the order of delivery across objects. Changes made between Frames()
 * calls are expected to show only after the next step. The parameterised suite reuses the same
 * fixture but logs one side only, so a contact there is a single entry.
 */
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes "receiver<-other" for every contact it is told of.
class ContactLog : public Component {
public:
    // The vector is borrowed: the fixture owns it, and the loggers of a test share it.
    explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override { log_->push_back(gameObject().name + "<-" + other.gameObject().name); }

private:
    std::vector<std::string>* log_;
};

// Switches the other box off when told of it.
class SwitchOtherOff : public Component {
public:
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

// The whole object goes, its logger included, whereas SwitchOtherOff turns off the collider alone
// and leaves the object's other components in place.
class DestroyOther : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Destroy(other.gameObject()); }
};

class TriggerContactTest : public hl::test::FreshProcess {
protected:
    // Passing false for `trigger` gives a solid box. Size and centre keep their defaults, and the
    // returned reference lets a test change them before the first step. The order of calls
    // matters, because the expected lists follow the order in which boxes were created.
    BoxCollider& Box(const std::string& name, glm::vec3 position, bool trigger, bool logged = true) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        box.isTrigger = trigger;
        if (logged) go.AddComponent<ContactLog>(&log);
        return box;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
    }
    std::vector<std::string> log;
};

TEST_F(TriggerContactTest, EntryIsDeliveredOnceToBothSidesInCreationOrder) {
    Box("runner", {0, 0, 0}, true);
    BoxCollider& note = Box("note", {5, 0, 0}, false);
    // The centres are 5 apart and each box reaches 0.5, which leaves a gap of 4.
    Frames(2);
    EXPECT_TRUE(log.empty());

    note.transform().SetPosition({0.5f, 0, 0});
    // Five steps of unbroken overlap still give one line per side: staying in contact is not
    // reported again.
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"runner<-note", "note<-runner"}));
}

TEST_F(TriggerContactTest, LeavingAndReenteringDeliversAgain) {
    Box("runner", {0, 0, 0}, true);
    // The note has no logger, so each entry adds one line, the runner's.
    BoxCollider& note = Box("note", {0.5f, 0, 0}, false, false);
    Frames(1);
    note.transform().SetPosition({3, 0, 0});
    // This step lets the world see the boxes apart. Without it the move away and back would fall
    // between two steps and could not count as leaving.
    Frames(1);
    note.transform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"runner<-note", "runner<-note"}));
}

TEST_F(TriggerContactTest, ALongBoxMeetsEveryBoxAlongItAndContactsComeInCreationOrder) {
    // Made far end first, so the order along the track is the reverse of the order made.
    Box("far", {0, 0, 90}, false);
    Box("beyond", {0, 0, 200}, false);
    Box("mid", {0, 0, 50}, false);
    Box("near", {0, 0, 10}, false);
    BoxCollider& lane = Box("lane", {0, 0, 50}, true);
    // Centred at z = 50, the lane runs from 9.5 to 90.5. That takes in "near" (9.5 to 10.5) and
    // "far" (89.5 to 90.5) but not "beyond", which starts at 199.5.
    lane.size = {1, 1, 81};
    Frames(1);
    // Within a pair the box created earlier is told first. The lane was made last, so it comes
    // second each time.
    EXPECT_EQ(log, (std::vector<std::string>{"far<-lane", "lane<-far", "mid<-lane", "lane<-mid", "near<-lane",
                                             "lane<-near"}));
}

TEST_F(TriggerContactTest, BoxesTouchingAtAFaceAlongTheTrackMeet) {
    Box("a", {0, 0, 0}, true);
    Box("b", {0, 0, 1}, false);  // unit boxes: the faces at z = 0.5 touch
    // This box starts at z = 0.51, just clear of a's face at 0.5. It has no logger, but a's would
    // record a contact. It does overlap b, and both are solid, so that pair stays silent.
    Box("c", {0, 0, 1.01f}, false, false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a<-b", "b<-a"}));
}

TEST_F(TriggerContactTest, TwoSolidBoxesAndBoxesOnOneObjectDoNotMeet) {
    Box("a", {0, 0, 0}, false);
    Box("b", {0.2f, 0, 0}, false);
    // At x = 20 the trigger is far from a and b, so the one box it overlaps is the second one on
    // its own object.
    BoxCollider& c = Box("c", {20, 0, 0}, true);
    c.gameObject().AddComponent<BoxCollider>();  // a second box on the same object
    Frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerContactTest, TwoTriggersMeet) {
    Box("a", {0, 0, 0}, true);
    Box("b", {0.2f, 0, 0}, true);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a<-b", "b<-a"}));
}

TEST_F(TriggerContactTest, SwitchedOffBoxDeliversNothing) {
    Box("runner", {0, 0, 0}, true);
    BoxCollider& note = Box("note", {0.2f, 0, 0}, false);
    note.SetEnabled(false);
    Frames(3);
    EXPECT_TRUE(log.empty());

    // Switched on again while overlapping: that is an entry.
    note.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"runner<-note", "note<-runner"}));
}

TEST_F(TriggerContactTest, BoxSwitchedOffByAHandlerDeliversNothingMoreThatFrame) {
    // Made without the usual logger so that the order of the three handlers is spelled out here.
    // They are told in the order they were added: the first logger writes before the switch acts.
    BoxCollider& runner = Box("runner", {0, 0, 0}, true, false);
    runner.gameObject().AddComponent<ContactLog>(&log);
    runner.gameObject().AddComponent<SwitchOtherOff>();
    runner.gameObject().AddComponent<ContactLog>(&log);  // after the switch: told nothing
    Box("note", {0.2f, 0, 0}, false);
    Box("note2", {-0.2f, 0, 0}, false);
    Frames(3);
    // Each note reached the runner's first logger only; neither note heard of the runner.
    EXPECT_EQ(log, (std::vector<std::string>{"runner<-note", "runner<-note2"}));
}

TEST_F(TriggerContactTest, ObjectDestroyedByAHandlerHearsNothing) {
    BoxCollider& runner = Box("runner", {0, 0, 0}, true);
    // Box() has already added the runner's logger, so the contact is written before this handler
    // destroys the hazard. The hazard's own logger would add "hazard<-runner" if it were still
    // told.
    runner.gameObject().AddComponent<DestroyOther>();
    Box("hazard", {0.2f, 0, 0}, false);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"runner<-hazard"}));
}

TEST_F(TriggerContactTest, InactiveObjectsReceiveAndCauseNoContacts) {
    Box("runner", {0, 0, 0}, true);
    BoxCollider& hidden = Box("hidden", {0.2f, 0, 0}, false);
    hidden.gameObject().SetActive(false);
    GameObject& parent = GameObject::Create("group");
    BoxCollider& child = Box("child", {-0.2f, 0, 0}, false);
    child.transform().SetParent(&parent.transform());
    // The child's own active flag is not touched; its parent being inactive is enough to keep it
    // out of contacts.
    parent.SetActive(false);
    Frames(3);
    EXPECT_TRUE(log.empty());

    parent.SetActive(true);
    Frames(2);
    // Becoming active while overlapping counts as an entry. "hidden" is still inactive and so does
    // not appear.
    EXPECT_EQ(log, (std::vector<std::string>{"runner<-child", "child<-runner"}));
}

TEST_F(TriggerContactTest, DisabledComponentIsNotTold) {
    BoxCollider& runner = Box("runner", {0, 0, 0}, true);
    // Only the listener is switched off, not the box, so the contact still happens and the note
    // still hears of it.
    runner.gameObject().GetComponent<ContactLog>()->SetEnabled(false);
    Box("note", {0.2f, 0, 0}, false);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"note<-runner"}));
}

// One placement of a second box against a unit trigger at the origin, whose faces lie at 0.5.
// `size` and `center` are in the box's own space, before `scale` and the turn apply.
struct BoxPose {
    const char* name;
    glm::vec3 position;
    glm::vec3 eulerDegrees;
    glm::vec3 scale;
    glm::vec3 size;
    glm::vec3 center;
    bool overlaps;
};

// WithParamInterface adds just the parameter, since the fixture already brings in the test base
// class.
class TriggerBoxShapeTest : public TriggerContactTest, public ::testing::WithParamInterface<BoxPose> {};

TEST_P(TriggerBoxShapeTest, ContactFollowsTheBoxesWorldShape) {
    const BoxPose& p = GetParam();
    Box("trigger", {0, 0, 0}, true, false);  // unit box at the origin
    BoxCollider& other = Box("other", p.position, false);
    other.transform().SetEulerAngles(p.eulerDegrees);
    other.transform().SetLocalScale(p.scale);
    other.size = p.size;
    other.center = p.center;
    Frames(1);
    // The trigger has no logger, so a contact leaves one line rather than two.
    EXPECT_EQ(log.size(), p.overlaps ? 1u : 0u) << p.name;
}

// With the offset scaled, 3 - 1.2 * 2 puts the centre at 0.6 and the near face at -0.4; unscaled,
// that face would be at 0.8 and miss. A unit box turned 45° reaches 0.707 along x: from 1.2 it
// gets to 0.493, from 1.25 only to 0.543. On the diagonal the trigger's corner reaches 0.707 and
// the turned face 0.5, 1.207 together: centres 1.556 apart (1.1 each way) miss, 1.131 apart (0.8)
// meet.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerBoxShapeTest,
    ::testing::Values(
        BoxPose{"apart", {1.2f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, false},
        BoxPose{"scaled to reach", {1.2f, 0, 0}, {0, 0, 0}, {2, 1, 1}, {1, 1, 1}, {0, 0, 0}, true},
        BoxPose{"sized to reach", {1.2f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {0, 0, 0}, true},
        BoxPose{"centre moved in", {1.2f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {-0.5f, 0, 0}, true},
        BoxPose{"centre offset scaled", {3, 0, 0}, {0, 0, 0}, {2, 1, 1}, {1, 1, 1}, {-1.2f, 0, 0}, true},
        BoxPose{"turned corner reaches", {1.2f, 0, 0}, {0, 45, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, true},
        BoxPose{"turned corner short", {1.25f, 0, 0}, {0, 45, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, false},
        // Bounding boxes overlap here, the boxes themselves do not.
        BoxPose{"turned, diagonal gap", {1.1f, 0, 1.1f}, {0, 45, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, false},
        BoxPose{"turned, diagonal touch", {0.8f, 0, 0.8f}, {0, 45, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, true},
        BoxPose{"flat plate", {0, 0.4f, 0}, {0, 0, 0}, {1, 1, 1}, {3, 0, 3}, {0, 0, 0}, true},
        BoxPose{"flat plate above", {0, 0.6f, 0}, {0, 0, 0}, {1, 1, 1}, {3, 0, 3}, {0, 0, 0}, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "flat plate" becomes
        // "flat_plate". Case names must still differ after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TriggerContactTest, ParentScaleAndTurnApplyToTheBox) {
    Box("trigger", {0, 0, 0}, true, false);
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({4, 0, 0});
    BoxCollider& child = Box("child", {0, 0, 0}, false);
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({0, 0, 1});  // turned 90° about y, this points along world +x
    parent.transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_TRUE(log.empty());  // the child sits at x = 5

    parent.transform().SetLocalScale({4, 4, 4});  // now at x = 8 but four units wide: reaches x = 6 only
    Frames(1);
    EXPECT_TRUE(log.empty());

    parent.transform().SetPosition({2, 0, 0});  // centre at x = 6, reaching down to x = 4: still clear
    child.size = {1, 1, 3};                      // its local z runs along world x: twelve units, down to x = 0
    Frames(1);
    // The child now starts at x = 0, inside the trigger's face at 0.5. Only the child carries a
    // logger.
    EXPECT_EQ(log, (std::vector<std::string>{"child<-trigger"}));
}

}  // namespace
}  // namespace hl
