// SPDX-License-Identifier: MIT
// The date picker: its value and its "no date" state in both forms, which
// changes count as the user's, and the press it reports before it reacts.

#include "platform/controls/datepicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using controls::DatePicker;

// Counts the picker's `changed`.
struct ChangeCount {
    // The lambda holds this object's address and the connection has no receiver to end it, so the
    // counter must stay in place and outlive every emission. Counting starts here: changes made
    // earlier are not included.
    explicit ChangeCount(DatePicker &p) { QObject::connect(&p, &DatePicker::changed, [this] { ++n; }); }
    int count() const { return n; }
    int n = 0;
};

// Sends a left click straight to w, at the same point for both events. sendEvent returns after
// delivery, so handlers have run when this returns. The release lists no held buttons because Qt
// gives the state after the event.
void press(QWidget *w, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                     Qt::LeftButton, modifiers);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                   Qt::NoButton, modifiers);
    QApplication::sendEvent(w, &up);
}

const QDate Day(2006, 12, 7);

TEST(DatePickerTest, PlainFormWithoutValueShowsAnEmptyBoxAndKeepsItsDate)
{
    DatePicker picker;
    picker.setValue(Day);
    ASSERT_EQ(picker.value(), Day);
    EXPECT_EQ(picker.text(), "2006-12-07");
    EXPECT_EQ(picker.dateEdit()->text(), "2006-12-07");

    picker.setValue(std::nullopt);
    EXPECT_FALSE(picker.value().has_value());
    EXPECT_EQ(picker.text(), "");
    // Trimmed, so a box that shows only blanks also passes as empty.
    EXPECT_EQ(picker.dateEdit()->text().trimmed(), "");
    // date() is the held date and survives the loss of the value; value() is empty in the same
    // state.
    EXPECT_EQ(picker.date(), Day);

    // Offering the held date again shows it.
    picker.setValue(picker.date());
    EXPECT_EQ(picker.value(), Day);
    EXPECT_EQ(picker.dateEdit()->text(), "2006-12-07");
}

TEST(DatePickerTest, CheckBoxFormUntickedHasNoValueAndTickingOffersTheHeldDate)
{
    DatePicker picker(DatePicker::Form::CheckBox);
    picker.setValue(Day);
    // Setting Day first gives the picker a held date, which the later tick must bring back.
    picker.setValue(std::nullopt);
    EXPECT_FALSE(picker.checkBox()->isChecked());
    EXPECT_FALSE(picker.dateEdit()->isEnabled());
    EXPECT_FALSE(picker.value().has_value());
    // Unticked, the date still shows, greyed.
    EXPECT_EQ(picker.dateEdit()->text(), "2006-12-07");

    ChangeCount changed(picker);
    // click() toggles the box as a user would, so it must raise exactly one change, although it
    // also enables the date box.
    picker.checkBox()->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picker.value(), Day);
    EXPECT_TRUE(picker.dateEdit()->isEnabled());

    picker.checkBox()->click();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(picker.value().has_value());
}

TEST(DatePickerTest, OnlyTheUsersChangesAreReported)
{
    DatePicker picker;
    ChangeCount changed(picker);
    picker.setValue(Day);
    picker.setValue(std::nullopt);
    // Moves the held date to 10 December while the picker has no value; the state must not turn
    // into "has a date".
    picker.setDate(Day.addDays(3));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(picker.value().has_value()) << "setDate keeps the state";
    EXPECT_EQ(picker.date(), Day.addDays(3));

    picker.setValue(Day);
    // Goes to the inner editor, past the picker's own setters, and so counts as the user's change.
    picker.dateEdit()->setDate(Day.addDays(1));  // as the calendar does
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picker.value(), Day.addDays(1));
}

TEST(DatePickerTest, APressIsReportedWithItsModifiersBeforeTheBoxReacts)
{
    DatePicker picker;
    // Starts without a value, so the handler can tell whether it runs before or after the box
    // reacts.
    picker.setValue(std::nullopt);
    picker.resize(200, 24);
    picker.show();
    QList<std::pair<Qt::MouseButton, Qt::KeyboardModifiers>> presses;
    // Starts as true, so the false expected at the end proves that the handler ran and saw no
    // value.
    bool valueAtPress = true;
    QObject::connect(&picker, &DatePicker::pressed, [&](Qt::MouseButton b, Qt::KeyboardModifiers m) {
        presses.append({b, m});
        // Must be read before setValue below, which gives the picker a value.
        valueAtPress = picker.hasValue();
        picker.setValue(picker.date());  // what an owner that offers the date does
    });
    // The event goes to the line edit inside the date edit, not to the picker, so the picker has
    // to notice presses on its inner widgets.
    QWidget *box = picker.dateEdit()->findChild<QLineEdit *>();
    ASSERT_NE(box, nullptr);
    press(box, Qt::ControlModifier);
    // One click is one report: the release adds none. The assert also guards the indexing below.
    ASSERT_EQ(presses.size(), 1);
    EXPECT_EQ(presses[0].first, Qt::LeftButton);
    EXPECT_EQ(presses[0].second, Qt::ControlModifier);
    EXPECT_FALSE(valueAtPress);
    // The value set inside the handler must survive the box's own handling of the same press.
    EXPECT_TRUE(picker.hasValue());
}

TEST(DatePickerTest, TextColourReachesTheBox)
{
    DatePicker picker;
    picker.setTextColor(Qt::red);
    EXPECT_EQ(picker.textColor(), QColor(Qt::red));
    // Checks the inner editor's palette, since the picker could store the colour without passing
    // it on.
    EXPECT_EQ(picker.dateEdit()->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
}

} // namespace
