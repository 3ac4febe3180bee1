/*
 * Builds and fills the form fields of dialogs: a date editor with a calendar, green hint labels,
 * captioned rows and a display-only look. Date editor and setter share the lower date limit, which
 * also stands in for a missing date.
 */
#include "dialogs/BuchungsFelder.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace ww {

namespace {
const QDate kFruehestes(1980, 1, 1);
const QDate kSpaetestes(2099, 12, 31);
} // namespace

QDateEdit* datumsFeld(const QString& objectName, QWidget* parent) {
    auto* field = new QDateEdit(parent);
    field->setObjectName(objectName);
    // German names whatever the machine's locale, like every other text.
    const QLocale german(QLocale::German, QLocale::Germany);
    field->setLocale(german);
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    field->setDateRange(kFruehestes, kSpaetestes);
    // Must come before setCalendarWidget(), which refuses a calendar while the popup is off.
    field->setCalendarPopup(true);
    // The editor does not take ownership of its calendar, so the parent given here is what deletes
    // it.
    auto* calendar = new QCalendarWidget(field);
    calendar->setLocale(german);
    calendar->setNavigationBarVisible(true);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    field->setCalendarWidget(calendar);
    field->setDate(kFruehestes);
    return field;
}

void setzeDatum(QDateEdit* field, const QDate& date) {
    // setDate() ignores an invalid date and would leave the previous one standing. A null date and
    // 31.12.1979 therefore both show 01.01.1980.
    field->setDate(date.isValid() && date >= kFruehestes ? date : kFruehestes);
}

QLabel* hinweis(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
    label->setPalette(p);
    return label;
}

void feldZeile(QFormLayout* form, const QString& label, QWidget* field, const QList<QWidget*>& danach) {
    auto* caption = new QLabel(label, field->parentWidget());
    // Set by hand, as addRow() makes no buddy when the field side is a layout.
    caption->setBuddy(field);
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    for (QWidget* w : danach)
        row->addWidget(w);
    // Takes up the spare width, keeping the widgets together at the left.
    row->addStretch();
    form->addRow(caption, row);
}

void nurAnzeige(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setReadOnly(true);
    QPalette p = field->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
    field->setPalette(p);
    // Tab skips the field, while a click still allows its text to be selected and copied.
    field->setFocusPolicy(Qt::ClickFocus);
    field->setCursor(Qt::ForbiddenCursor);
}

} // namespace ww
