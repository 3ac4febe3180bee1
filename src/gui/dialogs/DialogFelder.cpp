/*
 * Builds and prepares the input fields that dialogs share: date pickers, captions, unit labels,
 * read-only fields, leave handlers and the tab order. A picker made here keeps an impossible day
 * such as 31.02.2024 as typed while its value stays at the last real date, so a dialog has to call
 * datumPruefen before it uses the value. Leave handlers rest on an event filter that notes why the
 * focus went, so a switch to another program does not count as leaving. The tab order is computed
 * from positions on screen and therefore comes last, once the layout is done.
 */
#include "dialogs/DialogFelder.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "Prompts.h"
#include "widgets/DecimalEdit.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

namespace ww {

PositionsKopf positionsKopf(const QLabel* id, const QDateTimeEdit* datum, const QLineEdit* broker,
                            const QLineEdit* wertpapier, const QLineEdit* isin, const QString& typ) {
    PositionsKopf k;
    // An empty or non-numeric label gives 0, which is what toLongLong returns on failure.
    k.positionId = id->text().toLongLong();
    k.datum = datum->dateTime();
    k.broker = broker->text();
    k.wertpapier = wertpapier->text();
    k.isin = isin->text();
    k.typ = typ;
    return k;
}

namespace {

// Switching to another program or opening a popup, such as the list of a combo box, takes the
// focus only for a while, so neither counts as leaving the field.
bool echterWechsel(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Remembers why a field lost the focus last.
class Verlassen final : public QObject {
public:
    // Both callers pass the watched field as parent, so the filter lives as long as the field
    // does.
    explicit Verlassen(QObject* parent) : QObject(parent) {}
    Qt::FocusReason grund = Qt::OtherFocusReason;
    std::function<void()> sofort; // run from the filter itself (combo boxes)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            // A filter sees the event before the field does, so the reason is already stored when
            // the field reacts to the loss of focus.
            grund = static_cast<QFocusEvent*>(event)->reason();
            if (sofort && echterWechsel(grund)) {
                auto* w = qobject_cast<QWidget*>(watched);
                // A dialog that is already hidden runs no handler, nor does a field that holds the
                // focus again.
                if (w && w->window()->isVisible() && !w->hasFocus())
                    sofort();
            }
        }
        // The event is passed on, so the field still does its own work on losing the focus.
        return QObject::eventFilter(watched, event);
    }
};

// "dd.mm.yyyy" at the start of a date text whose day cannot exist in its
// month (31.02.2024); the picker would otherwise move it to the month's last day.
bool unmoeglichesDatum(const QString& text) {
    // Anchored at the start only, so the time in "31.02.2024 10:30" does not matter. Text without
    // two-digit day and month does not match and is left to the base class.
    static const QRegularExpression datum(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})"));
    const QRegularExpressionMatch m = datum.match(text);
    if (!m.hasMatch())
        return false;
    const int tag = m.captured(1).toInt();
    const int monat = m.captured(2).toInt();
    // 31.02.2024 has day and month in range but forms no valid QDate, so the result is true.
    // 45.13.2024 fails the range test and gives false: it is no mere mismatch of day and month.
    return tag >= 1 && tag <= 31 && monat >= 1 && monat <= 12 &&
           !QDate(m.captured(3).toInt(), monat, tag).isValid();
}

// A date (and time) picker that keeps a typed day that does not exist as
// typed, instead of moving it silently, so that saving can refuse it.
template <class Base> class StrengesDatum final : public Base {
public:
    explicit StrengesDatum(QWidget* parent) : Base(parent) {}
    QValidator::State validate(QString& input, int& pos) const override {
        if (unmoeglichesDatum(input))
            return QValidator::Intermediate;
        return Base::validate(input, pos);
    }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        // The base would put the previous date back without a word.
        if (unmoeglichesDatum(this->text())) {
            // Calls QWidget directly and skips Base, which would correct the text. The text then
            // differs from dateTime(), and datumUnmoeglich detects exactly that.
            QWidget::focusOutEvent(event);
            return;
        }
        Base::focusOutEvent(event);
    }
};

} // namespace

// Has to look at the text, because dateTime() still returns a valid date when the typed one is
// impossible.
bool datumUnmoeglich(const QDateTimeEdit* field) {
    return unmoeglichesDatum(field->text());
}

// True lets the caller go on. On false the user has been told and the field is reset and focused,
// so the caller only has to stop.
bool datumPruefen(QDateTimeEdit* field, const QString& caption) {
    if (!datumUnmoeglich(field))
        return true;
    Prompts::info(field->window(), caption, eingabefehlerText(Eingabefehler::DatumUngueltig));
    // Back to the last date that exists, shown as it is held.
    field->setDateTime(field->dateTime());
    fokusMitAuswahl(field);
    return false;
}

void fokusMitAuswahl(QWidget* field) {
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* box = qobject_cast<QAbstractSpinBox*>(field))
        box->selectAll();
}

// The field's own signal left triggers the handler; the filter only supplies the reason. The
// connection ends with context.
void beimVerlassen(DecimalEdit* field, QObject* context, std::function<void()> handler) {
    auto* filter = new Verlassen(field);
    field->installEventFilter(filter);
    QObject::connect(field, &DecimalEdit::left, context, [field, filter, handler = std::move(handler)] {
        if (echterWechsel(filter->grund) && field->window()->isVisible())
            handler();
    });
}

// Here the filter itself calls the handler, during the focus event. There is no connection that
// would end with context, so the QPointer takes that part: once context is destroyed, nothing
// runs.
void beimVerlassen(QComboBox* combo, QObject* context, std::function<void()> handler) {
    auto* filter = new Verlassen(combo);
    QPointer<QObject> guard(context);
    filter->sofort = [guard, handler = std::move(handler)] {
        if (guard)
            handler();
    };
    combo->installEventFilter(filter);
}

void nurLesen(DecimalEdit* field) {
    field->setReadOnly(true);
    // Without a focus policy the field also drops out of tabFolgeNachLayout, which collects only
    // widgets with Qt::TabFocus.
    field->setFocusPolicy(Qt::NoFocus);
    QPalette p = field->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    field->setPalette(p);
}

void nurLesen(QLineEdit* field) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    QPalette p = field->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    field->setPalette(p);
}

// The field moves into a new box, so the caller must put the returned box into its layout, not the
// field.
QWidget* mitEinheit(QWidget* field, const QString& unit) {
    auto* box = new QWidget(field->parentWidget());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    field->setParent(box);
    row->addWidget(field);
    row->addWidget(new QLabel(unit, box));
    row->addStretch();
    return box;
}

QDateTimeEdit* datumZeitFeld(QWidget* parent, int letztesJahr) {
    auto* picker = new StrengesDatum<QDateTimeEdit>(parent);
    picker->setObjectName(QStringLiteral("DateTimePicker"));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    picker->setMinimumDateTime(QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
    picker->setMaximumDateTime(QDateTime(QDate(letztesJahr, 12, 31), QTime(23, 59, 59)));
    return picker;
}

void setzeDatumZeit(QDateTimeEdit* picker, const QDateTime& value) {
    // The picker has no empty state, so its minimum stands for a missing value as well as for one
    // that is too early.
    if (!value.isValid() || value < picker->minimumDateTime())
        picker->setDateTime(picker->minimumDateTime());
    else
        picker->setDateTime(aufMinute(value)); // it holds no second it does not show
}

void waehleEintrag(QComboBox* combo, const QString& text) {
    if (text.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    // Case counts: "abc" does not match an entry "ABC". A text not found is appended, so a stored
    // value missing from the list can still be shown, and a second call finds it.
    int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void mitVervollstaendigung(QComboBox* combo) {
    // Must come first: a combo box that is not editable has no completer, and completer() below
    // would return null.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
}

namespace {
// Lower end of the range and also the date shown for "no date"; moving it changes both.
const QDate kFruehestes(1980, 1, 1);
const QDate kSpaetestes(2099, 12, 31);
} // namespace

QDateEdit* datumsFeld(const QString& objectName, QWidget* parent) {
    auto* field = new StrengesDatum<QDateEdit>(parent);
    field->setObjectName(objectName);
    // German names whatever the machine's locale, like every other text.
    const QLocale german(QLocale::German, QLocale::Germany);
    field->setLocale(german);
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    field->setDateRange(kFruehestes, kSpaetestes);
    field->setCalendarPopup(true);
    auto* calendar = new QCalendarWidget(field);
    calendar->setLocale(german);
    calendar->setNavigationBarVisible(true);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // QDateTimeEdit refuses a calendar while its popup is off, so setCalendarPopup(true) has to
    // come before this.
    field->setCalendarWidget(calendar);
    field->setDate(kFruehestes);
    return field;
}

void setzeDatum(QDateEdit* field, const QDate& date) {
    field->setDate(date.isValid() && date >= kFruehestes ? date : kFruehestes);
}

void einzeilig(QLabel* label) {
    // Only captions of several lines get a fixed name: "Kurs\nin EUR" is announced as "Kurs in
    // EUR". It is not updated if the text changes later.
    if (label->text().contains(QLatin1Char('\n')))
        label->setAccessibleName(label->text().simplified());
}

void beschriften(QLabel* caption, QWidget* field) {
    caption->setBuddy(field);
    einzeilig(caption);
    // A value label is announced by what it shows; the buddy relation names its caption.
    if (qobject_cast<QLabel*>(field))
        return;
    QString name = caption->text().simplified();
    // Removes each & that another character follows. "&Kauf && Verkauf" loses the one before K and
    // the second of the pair, which leaves "Kauf & Verkauf".
    name.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    // A pair at the end of the text is still double here, because nothing follows its second &.
    name.replace(QStringLiteral("&&"), QStringLiteral("&"));
    field->setAccessibleName(name);
}

// Call it when the layout has placed the widgets, since the order comes from their positions.
// Widgets hidden at that moment are left out.
void tabFolgeNachLayout(QWidget* window) {
    // The widgets a user tabs to; the inner parts of a composite field (the
    // line edit of a date field or combo box) belong to their field.
    QList<QWidget*> felder;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(window) || w->isWindow())
            continue;
        bool inneres = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->focusPolicy() & Qt::TabFocus)
                inneres = true;
        if (!inneres)
            felder << w;
    }
    // Window coordinates make fields in different containers comparable.
    const auto rect = [window](QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    // Two widgets whose heights overlap stand in one row and go left to right.
    const auto vorher = [&rect](QWidget* a, QWidget* b) {
        const QRect ra = rect(a), rb = rect(b);
        // Heights 10 to 33 and 14 to 29 overlap, so left decides; 10 to 33 and 40 to 63 do not, so
        // top decides. A tall field can share a row with two fields that share none with each
        // other, which std::sort could not handle.
        const bool eineZeile = ra.top() < rb.bottom() && rb.top() < ra.bottom();
        return eineZeile ? ra.left() < rb.left() : ra.top() < rb.top();
    };
    // Insertion keeps the order of equal places and needs no strict ordering.
    QList<QWidget*> folge;
    for (QWidget* w : felder) {
        qsizetype i = folge.size();
        while (i > 0 && vorher(w, folge[i - 1]))
            --i;
        folge.insert(i, w);
    }
    // Each call ties one widget to the one before it, so the chain is built from front to back;
    // with fewer than two widgets nothing happens.
    for (qsizetype i = 1; i < folge.size(); ++i)
        QWidget::setTabOrder(folge[i - 1], folge[i]);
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
    // Needed because addRow with a ready-made label and a layout sets no buddy itself.
    beschriften(caption, field);
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    for (QWidget* w : danach)
        row->addWidget(w);
    row->addStretch();
    form->addRow(caption, row);
}

} // namespace ww
