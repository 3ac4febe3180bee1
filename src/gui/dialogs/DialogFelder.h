#pragma once

#include "depot/PositionsKopf.h"

#include <functional>
#include <QColor>
#include <QList>
#include <QString>

class QComboBox;
class QDate;
class QDateEdit;
class QFormLayout;
class QLabel;
class QDateTime;
class QDateTimeEdit;
class QLineEdit;
class QObject;
class QWidget;

namespace ww {

class DecimalEdit;

// Pieces the data dialogs share.

// What the head of a dialog that books on a position shows: the hidden id
// label, the order's date and the fields naming the position (typ as checked).
PositionsKopf positionsKopf(const QLabel* id, const QDateTimeEdit* datum, const QLineEdit* broker,
                            const QLineEdit* wertpapier, const QLineEdit* isin, const QString& typ);

// Runs handler when the user leaves the field (Tab, click, shortcut) after the
// field has normalised its text. A field that loses the focus only because its
// window is deactivated (a message box opens, another program is chosen), a
// pop-up opens or the dialog closes is not left: its handler runs for a real move only.
void beimVerlassen(DecimalEdit* field, QObject* context, std::function<void()> handler);
void beimVerlassen(QComboBox* combo, QObject* context, std::function<void()> handler);

// A read-only decimal field: no tab stop, the info-background colour.
void nurLesen(DecimalEdit* field);
// A read-only text field with the info-background colour, no tab stop.
void nurLesen(QLineEdit* field);

// A row field with a unit sign behind it ("€", "%"); the field stays the
// label's buddy, the container goes into the form.
QWidget* mitEinheit(QWidget* field, const QString& unit);

// The date and time picker "dd.mm.yyyy hh:mm", 24 hours, drop-down calendar,
// from 1980-01-01 to the given last day; an earlier or invalid value becomes 1980-01-01,
// and a value is set to its minute.
// A typed day that does not exist (31.02.) is kept as typed, not moved to
// another day; datumPruefen refuses it when saving.
QDateTimeEdit* datumZeitFeld(QWidget* parent, int letztesJahr);
void setzeDatumZeit(QDateTimeEdit* picker, const QDateTime& value);

// True while the field shows a day that does not exist.
bool datumUnmoeglich(const QDateTimeEdit* field);
// Before saving: false after refusing such a day with a message captioned
// caption; the field then shows its last real date again and has the focus.
bool datumPruefen(QDateTimeEdit* field, const QString& caption);

// Focus to a field with its text selected, so typing replaces it (after a
// refusal set it to 0).
void fokusMitAuswahl(QWidget* field);

// A pick-from-list combo box showing text: the item of that text, or no item
// for an empty text. A name that is not in the list (a broker deleted since)
// is added, so the row keeps what it holds.
void waehleEintrag(QComboBox* combo, const QString& text);

// An editable combo box with type-ahead completion of its items.
void mitVervollstaendigung(QComboBox* combo);

// A date field with a calendar button (headings and day names), German day
// and month names, dd.mm.yyyy, range 1980-01-01 to 2099-12-31.
QDateEdit* datumsFeld(const QString& objectName, QWidget* parent);
// An invalid date stands for "no date": the field shows 1980-01-01 then.
void setzeDatum(QDateEdit* field, const QDate& date);

// Ties a caption to its field: the caption's mnemonic moves the focus there,
// and an input carries the caption as its accessible name, also when it sits
// inside a container with a unit or a button (where the toolkit would not
// find the caption on its own). A value label (a QLabel as field) keeps its
// own text as its name and is tied to the caption by the buddy relation only.
void beschriften(QLabel* caption, QWidget* field);

// A label written over two lines is announced as one line: its accessible
// name is its text without the line break.
void einzeilig(QLabel* label);

// Sets the tab order of a window's fields and buttons to their place on
// screen, row by row from the top, left to right within a row, whatever order
// they were created in. The window must be laid out (shown) first.
void tabFolgeNachLayout(QWidget* window);

// A green hint beside a field, "(optional)" or "(netto)".
QLabel* hinweis(const QString& text, QWidget* parent);
// A labelled row whose field is followed by a unit or hint; the label is
// tied to the field itself for assistive technology.
void feldZeile(QFormLayout* form, const QString& label, QWidget* field, const QList<QWidget*>& danach);

} // namespace ww
