// SPDX-License-Identifier: MIT
#pragma once
// A date box with a drop-down calendar and a "no date" state.
//
// The picker always holds a date; whether that date is its value is a
// separate state. In the check-box form a tick box stands before the date:
// unticked, the date is greyed and the value is none; ticking offers the
// held date again. In the plain form a picker without a value shows an empty
// box, and its owner decides when the held date is offered again (typically
// when the box is pressed; `pressed` comes before the box itself reacts, so
// an owner that gives the value back in that slot has the calendar open on
// the held date).
//
// Dates are shown as "yyyy-MM-dd". `changed` reports the user's changes
// only: the date typed or picked, the box ticked or cleared.

#include <QColor>
#include <QDate>
#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;

namespace controls {

class DatePicker : public QWidget {
    Q_OBJECT
public:
    enum class Form { Plain, CheckBox };

    explicit DatePicker(Form form = Form::Plain, QWidget *parent = nullptr);

    Form form() const { return m_form; }

    // The value: the held date while it is shown (ticked), else none.
    std::optional<QDate> value() const;
    // A date becomes the held date and the value; none keeps the held date
    // and takes the value away. Raises no `changed`.
    void setValue(const std::optional<QDate> &value);
    bool hasValue() const { return m_hasValue; }

    // The held date, the value or not.
    QDate date() const;
    // Changes the held date and leaves the state (value or none) as it is.
    void setDate(const QDate &date);

    // The value as text: "yyyy-MM-dd", or "" for none.
    QString text() const;

    // The colour of the date's text (black by default).
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }

    QDateEdit *dateEdit() const { return m_edit; }
    QCheckBox *checkBox() const { return m_check; }

signals:
    // The user changed the value.
    void changed();
    // A mouse button went down on the picker (its box, its arrow or its tick
    // box), with the keyboard modifiers held then.
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void present(bool hasValue);
    void onDateChanged(const QDate &date);
    void onTicked(bool ticked);
    void applyColor();

    Form m_form;
    QCheckBox *m_check = nullptr;
    QDateEdit *m_edit = nullptr;
    QDate m_date;             // the held date
    bool m_hasValue = true;
    bool m_updating = false;  // the program, not the user, is changing the box
    QColor m_textColor = Qt::black;
};

// The date as the picker shows it: "yyyy-MM-dd".
QString dateText(const QDate &date);

} // namespace controls
