#pragma once

#include <QDate>
#include <QString>

#include <QList>

class QDateEdit;
class QFormLayout;
class QLabel;
class QWidget;

namespace ww {

// Pieces the booking and dividend dialogs share.

// A date field with a calendar button (headings and day names), German day
// and month names, dd.mm.yyyy, range 1980-01-01 to 2099-12-31.
QDateEdit* datumsFeld(const QString& objectName, QWidget* parent);
// An invalid date stands for "no date": the field shows 1980-01-01 then.
void setzeDatum(QDateEdit* field, const QDate& date);

// A green hint beside a field, "(optional)" or "(netto)".
QLabel* hinweis(const QString& text, QWidget* parent);
// A labelled row whose field is followed by a unit or hint; the label is
// tied to the field itself for assistive technology.
void feldZeile(QFormLayout* form, const QString& label, QWidget* field, const QList<QWidget*>& danach);

// The info-coloured, read-only field that only the program fills.
void nurAnzeige(QWidget* field);

} // namespace ww
