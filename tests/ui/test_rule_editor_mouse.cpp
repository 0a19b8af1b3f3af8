/*
 * Checks what clicks, the wheel and pointer movement do to the rule editor. A test takes the
 * centre of a target from the panel's hit boxes and passes a mouse frame to the panel, which finds
 * the target, moves the focus there and acts on it; a request to leave or start comes back as the
 * result. On a condition, left steps forward and right steps back, while row and footer buttons
 * answer to the left button alone.
 */
#include "tests/ui/test_rule_editor_fixture.h"

using P = RuleEditorPanel;

TEST_F(RuleEditorTest, TheLastAddedTargetWinsAndEdgesAreHalfOpen) {
    const sf::Vector2f plus = centre_of(P::Hit::Plus, 0);
    ASSERT_NE(panel.hit_at(plus), nullptr);
    EXPECT_EQ(panel.hit_at(plus)->kind, P::Hit::Plus) << "over the value cell it lies on";
    const P::HitBox tab0 = panel.hits.front();
    // The left and top edges belong to a box and the right edge does not, so two boxes side by
    // side do not share an edge.
    EXPECT_EQ(panel.hit_at({tab0.box.left, tab0.box.top})->index, 0);
    EXPECT_EQ(panel.hit_at({tab0.box.left + tab0.box.width, tab0.box.top + 1}), nullptr)
        << "gap between tabs";
    EXPECT_EQ(panel.hit_at({5, 5}), nullptr);
}

TEST_F(RuleEditorTest, ClicksChangeFieldsLeftForwardRightBack) {
    RuleSet& host = set(Role::Host);
    click(P::Hit::Condition, 1);
    EXPECT_EQ(host.rules[1].condition, "no_order");
    EXPECT_EQ(host.rules[1].action, TaskType::ORDER);
    click(P::Hit::Condition, 1, -1, true);
    EXPECT_EQ(host.rules[1].condition, "seat_fit");
    EXPECT_EQ(panel.row, 1);
    EXPECT_EQ(panel.column, 1);

    click(P::Hit::Plus, 0, -1, true);  // either button steps up on "+"
    // From 0 the plus gives 5, and the left click on the value gives 10.
    click(P::Hit::Value, 0);
    EXPECT_EQ(host.rules[0].value, 10.f);
    click(P::Hit::Minus, 0);
    EXPECT_EQ(host.rules[0].value, 5.f);
    EXPECT_EQ(panel.column, 3);

    click(P::Hit::Switch, 0, -1, true);
    EXPECT_FALSE(host.rules[0].enabled);
    EXPECT_EQ(panel.column, 0);
}

TEST_F(RuleEditorTest, RowButtonsTakeTheLeftButtonOnly) {
    RuleSet& host = set(Role::Host);
    click(P::Hit::MoveUp, 0);
    EXPECT_EQ(host.rules[0].condition, "door_wait") << "the first row cannot move up";
    click(P::Hit::MoveDown, 0, -1, true);
    EXPECT_EQ(host.rules[0].condition, "door_wait");
    click(P::Hit::MoveDown, 0);
    EXPECT_EQ(host.rules[1].condition, "door_wait");
    EXPECT_EQ(panel.row, 1);
    click(P::Hit::Remove, 0, -1, true);
    EXPECT_EQ(panel.rule_count(), 2);
    // door_wait is now in row 1, so removing row 0 takes seat_fit and leaves door_wait.
    click(P::Hit::Remove, 0);
    EXPECT_EQ(panel.rule_count(), 1);
    EXPECT_EQ(host.rules[0].condition, "door_wait");
}

TEST_F(RuleEditorTest, WheelChangesTheFieldUnderThePointer) {
    P::MouseFrame m;
    P::Result result = P::Stay;
    m.position = centre_of(P::Hit::Action, 0);
    m.wheel = -1;  // down: backwards
    panel.apply_mouse(m, result);
    EXPECT_EQ(set(Role::Host).rules[0].action, TaskType::GREET) << "door_wait has one action";
    EXPECT_EQ(panel.column, 2);

    m.position = centre_of(P::Hit::Tab, -1, 2);
    m.wheel = 1;  // up: the previous tab
    panel.apply_mouse(m, result);
    // The wheel steps from the edited tab, 0, back round to 3; the tab under the pointer, 2, is
    // not picked.
    EXPECT_EQ(panel.tab, 3);
    EXPECT_EQ(panel.row, -1);
    EXPECT_EQ(result, P::Stay);
}

TEST_F(RuleEditorTest, AStillPointerChangesNothing) {
    P::MouseFrame m;
    P::Result result = P::Stay;
    m.position = centre_of(P::Hit::Condition, 1);
    panel.apply_mouse(m, result);
    EXPECT_EQ(panel.row, 0) << "keyboard focus is not stolen by a pointer that did not move";
    // Movement alone brings the focus over, without changing the condition.
    m.moved = true;
    panel.apply_mouse(m, result);
    EXPECT_EQ(panel.row, 1);
    EXPECT_EQ(set(Role::Host).rules[1].condition, "seat_fit");
}

TEST_F(RuleEditorTest, FooterClicksPressTheButton) {
    click(P::Hit::Tab, -1, 2);
    EXPECT_EQ(panel.tab, 2);
    EXPECT_EQ(click(P::Hit::Footer, -1, 3, true), P::Stay) << "right button presses nothing";
    EXPECT_EQ(panel.row, panel.rule_count());
    EXPECT_EQ(panel.footer, 3);
    EXPECT_EQ(click(P::Hit::Footer, -1, 2), P::BackToMenu);
    EXPECT_EQ(click(P::Hit::Footer, -1, 3), P::StartService);
    click(P::Hit::Footer, -1, 0);
    // The Runner's three default rules plus the one just added.
    EXPECT_EQ(panel.rule_count(), 4);
}
