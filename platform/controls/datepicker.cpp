// SPDX-License-Identifier: MIT
#include "datepicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>

namespace controls {

namespace {

// Shows a date box that can also hold no date, either through a tick box beside the edit or
// through an edit that goes blank at its lowest date. The state lives in m_date and m_hasValue,
// and m_date survives while there is no value. The setters change these fields and call present,
// which pushes them into the child widgets; user input comes back through onDateChanged and
// onTicked, which update the fields and emit changed.
constexpr char DateFormat[] = "yyyy-MM-dd";

// The plain form shows "no date" as the box's special value: its lowest
// date, which the user therefore cannot pick.
const QDate BlankDate(1752, 9, 14);

} // namespace

QString dateText(const QDate &date)
{
    return date.toString(QLatin1String(DateFormat));
}

DatePicker::DatePicker(Form form, QWidget *parent) : QWidget(parent), m_form(form), m_date(QDate::currentDate())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    if (m_form == Form::CheckBox) {
        m_check = new QCheckBox(this);
        // Ticked before the signal is connected, so that onTicked does not run while m_edit is
        // still to be created.
        m_check->setChecked(true);
        m_check->installEventFilter(this);
        layout->addWidget(m_check);
        connect(m_check, &QCheckBox::toggled, this, &DatePicker::onTicked);
    }

    m_edit = new QDateEdit(this);
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QLatin1String(DateFormat));
    m_edit->setMinimumDate(BlankDate);
    // Qt shows this text in place of the minimum date. It is a space because an empty text would
    // switch the feature off.
    m_edit->setSpecialValueText(QStringLiteral(" "));
    m_edit->setDate(m_date);
    // Never narrower than its whole date and its button.
    m_edit->setSizePolicy(QSizePolicy::Minimum, m_edit->sizePolicy().verticalPolicy());
    m_edit->installEventFilter(this);
    // Clicks on the text go to the inner line edit, where a filter on m_edit alone would not see
    // them.
    if (QLineEdit *line = m_edit->findChild<QLineEdit *>())
        line->installEventFilter(this);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);
    connect(m_edit, &QDateEdit::dateChanged, this, &DatePicker::onDateChanged);
    applyColor();
}

std::optional<QDate> DatePicker::value() const
{
    if (!m_hasValue)
        return std::nullopt;
    return m_date;
}

void DatePicker::setValue(const std::optional<QDate> &value)
{
    // BlankDate is refused because the plain form would show it as no date. A refused date leaves
    // m_date as it was.
    if (value && value->isValid() && *value > BlankDate)
        m_date = *value;
    present(value.has_value());
}

QDate DatePicker::date() const
{
    return m_date;
}

void DatePicker::setDate(const QDate &date)
{
    if (!date.isValid() || date <= BlankDate)
        return;
    m_date = date;
    // With no value present, the new date is only remembered; the plain form stays blank.
    present(m_hasValue);
}

QString DatePicker::text() const
{
    return m_hasValue ? dateText(m_date) : QString();
}

void DatePicker::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyColor();
}

void DatePicker::present(bool hasValue)
{
    m_hasValue = hasValue;
    // The child widgets signal at once when set. Without this flag, a new date set while there is
    // no value would reach onDateChanged, turn m_hasValue on and emit changed.
    m_updating = true;
    if (m_form == Form::CheckBox) {
        m_check->setChecked(hasValue);
        m_edit->setEnabled(hasValue);
        m_edit->setDate(m_date);
    } else {
        m_edit->setDate(hasValue ? m_date : BlankDate);
    }
    m_updating = false;
}

void DatePicker::onDateChanged(const QDate &date)
{
    if (m_updating)
        return;
    if (m_form == Form::Plain && date == BlankDate) {
        // Stepped down past every real date: the box is empty again.
        m_hasValue = false;
    } else {
        m_date = date;
        m_hasValue = true;
    }
    emit changed();
}

void DatePicker::onTicked(bool ticked)
{
    if (m_updating)
        return;
    // m_date is left alone, so ticking again brings back the same date.
    m_hasValue = ticked;
    m_edit->setEnabled(ticked);
    emit changed();
}

void DatePicker::applyColor()
{
    QPalette p = m_edit->palette();
    // The disabled colours stay untouched, so an unticked edit still looks disabled.
    p.setColor(QPalette::Active, QPalette::Text, m_textColor);
    p.setColor(QPalette::Inactive, QPalette::Text, m_textColor);
    m_edit->setPalette(p);
    if (QLineEdit *line = m_edit->findChild<QLineEdit *>())
        line->setPalette(p);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        emit pressed(mouse->button(), mouse->modifiers());
    }
    // The press is only reported; the event goes on to the widget, which handles it as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
