/*
 * Lets the user correct one stored order. The constructor builds the fields, loads the order
 * through fuellen and has FormShow keep gain, price and taxes as the baseline in m_start. Leaving
 * quantity, rate or taxes runs neuRechnen, which derives the price and, where it applies, the gain
 * from the fields and that baseline. Saving checks the date, the security and the quantity,
 * gathers the fields into an Order and passes it to orderAendern. Refusals from the check and from
 * the write both end in ablehnen, which leads the user back to the field concerned.
 */
#include "dialogs/TForm_OBedit.h"

#include "buch/Session.h"
#include "common/Formats.h"
#include "depot/Kauf.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Guard.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Vorzeichenfarbe.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

// The order of the steps matters: fields first, then fuellen, then FormShow, and the handlers that
// look up or recalculate last. Filling the fields therefore shows the order as stored and
// recomputes nothing.
TForm_OBedit::TForm_OBedit(Session& session, qint64 id, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_OBedit"), QStringLiteral("Order bearbeiten"), parent),
      m_session(session) {
    festeGroesse();

    DateTimePicker = datumZeitFeld(this, 9999);
    addRow(QStringLiteral("Datum:"), DateTimePicker);

    ComboBoxOBeditArt = new QComboBox(this);
    ComboBoxOBeditArt->setObjectName(QStringLiteral("ComboBoxOBeditArt"));
    ComboBoxOBeditArt->addItems({QStringLiteral("Ausbuchung"), QStringLiteral("Einbuchung"),
                                 QStringLiteral("Kauf"), QStringLiteral("Verkauf")});
    addRow(QStringLiteral("Art:"), ComboBoxOBeditArt);

    DBLookupComboBoxOBeditWertpapier = new QComboBox(this);
    DBLookupComboBoxOBeditWertpapier->setObjectName(QStringLiteral("DBLookupComboBoxOBeditWertpapier"));
    DBLookupComboBoxOBeditWertpapier->setMinimumWidth(340);
    mitVervollstaendigung(DBLookupComboBoxOBeditWertpapier);
    // Offers the known securities by name. The list is only a help for typing: fuellen writes the
    // order's own name as text, so the name shows even if it is not in the list or the list could
    // not be read.
    guarded(this, [this] {
        for (const Wertpapier& wp : wertpapierListe(m_session.db()))
            DBLookupComboBoxOBeditWertpapier->addItem(wp.name);
    });
    addRow(QStringLiteral("Wertpapier:"), DBLookupComboBoxOBeditWertpapier);

    EditOBeditISIN = new QLineEdit(this);
    EditOBeditISIN->setObjectName(QStringLiteral("EditOBeditISIN"));
    nurLesen(EditOBeditISIN);
    addRow(QStringLiteral("ISIN:"), EditOBeditISIN);
    EditOBeditTyp = new QLineEdit(this);
    EditOBeditTyp->setObjectName(QStringLiteral("EditOBeditTyp"));
    nurLesen(EditOBeditTyp);
    addRow(QStringLiteral("Wertpapiertyp:"), EditOBeditTyp);

    // Quantities, rate, fee and taxes on the left; what follows from them on the right.
    auto* zahlen = new QWidget(this);
    auto* grid = new QGridLayout(zahlen);
    grid->setContentsMargins(0, 0, 0, 0);
    // The 5 decimals for Stück are only a start value; fuellen and the exit handler of the
    // security set them again by type.
    FloatSpinEditExOBeditStueck = new DecimalEdit(QStringLiteral("FloatSpinEditExOBeditStueck"), 5, zahlen);
    FloatSpinEditExOBeditPreis = new DecimalEdit(QStringLiteral("FloatSpinEditExOBeditPreis"), 2, zahlen);
    FloatSpinEditExOBeditKurs = new DecimalEdit(QStringLiteral("FloatSpinEditExOBeditKurs"), 4, zahlen);
    FloatSpinEditExOBeditGV = new DecimalEdit(QStringLiteral("FloatSpinEditExOBeditGV"), 2, zahlen);
    FloatSpinEditExOBeditGebuehr = new DecimalEdit(QStringLiteral("FloatSpinEditExOBeditGebuehr"), 2, zahlen);
    FloatSpinEditExOBeditGVP = new DecimalEdit(QStringLiteral("FloatSpinEditExOBeditGVP"), 2, zahlen);
    FloatSpinEditExOBeditSteuern = new DecimalEdit(QStringLiteral("FloatSpinEditExOBeditSteuern"), 2, zahlen);
    zelle(grid, 0, 0, QStringLiteral("Stück:"), FloatSpinEditExOBeditStueck, QString());
    zelle(grid, 0, 1, QStringLiteral("Preis:"), FloatSpinEditExOBeditPreis, QStringLiteral("€"));
    zelle(grid, 1, 0, QStringLiteral("Kurs:"), FloatSpinEditExOBeditKurs, QStringLiteral("€"));
    zelle(grid, 1, 1, QStringLiteral("Gewinn/Verlust:"), FloatSpinEditExOBeditGV, QStringLiteral("€"));
    zelle(grid, 2, 0, QStringLiteral("Gebühr:"), FloatSpinEditExOBeditGebuehr, QStringLiteral("€"));
    zelle(grid, 2, 1, QStringLiteral("Gewinn/Verlust:"), FloatSpinEditExOBeditGVP, QStringLiteral("%"));
    zelle(grid, 3, 0, QStringLiteral("Steuern:"), FloatSpinEditExOBeditSteuern, QStringLiteral("€"));
    auto* hinweis = new QLabel(QStringLiteral("Gewinn/Verlust\nabzüglich Steuern"), zahlen);
    hinweis->setAlignment(Qt::AlignCenter);
    einzeilig(hinweis);
    hinweis->setStyleSheet(
        QStringLiteral("QLabel { color: #ff0000; border: 1px solid #ff0000; padding: 4px; }"));
    grid->addWidget(hinweis, 3, 3, 1, 3);
    // Price and both gain fields are results of neuRechnen, so they cannot be typed into.
    for (DecimalEdit* f : {FloatSpinEditExOBeditPreis, FloatSpinEditExOBeditGV, FloatSpinEditExOBeditGVP})
        nurLesen(f);
    setzeTextfarbe(FloatSpinEditExOBeditPreis, Qt::black);
    form()->addRow(zahlen);

    DBLookupComboBoxOBeditBroker = new QComboBox(this);
    DBLookupComboBoxOBeditBroker->setObjectName(QStringLiteral("DBLookupComboBoxOBeditBroker"));
    guarded(this, [this] { DBLookupComboBoxOBeditBroker->addItems(brokerNamen(m_session.db())); });
    addRow(QStringLiteral("Broker:"), DBLookupComboBoxOBeditBroker);

    auto* warnung = new QLabel(
        QStringLiteral("Änderungen an einem Kauf/Verkauf\nändern nicht die Position\nim Depot!"), this);
    warnung->setObjectName(QStringLiteral("LabelOBeditHinweis"));
    warnung->setAlignment(Qt::AlignCenter);
    warnung->setStyleSheet(QStringLiteral("QLabel { color: #ff0000; font-weight: bold; }"));
    form()->addRow(warnung);

    // The hidden label is where the dialog keeps the order's id; orderId reads it back from the
    // text when saving. Changing this text would direct the save to another order.
    LabelID = new QLabel(QString::number(id), this);
    LabelID->setObjectName(QStringLiteral("LabelID"));
    LabelID->hide();

    BitBtnOBeditSpeichern = saveButton(QStringLiteral("BitBtnOBeditSpeichern"));
    BitBtnOBeditAbbrechen = closeButton(QStringLiteral("BitBtnOBeditAbbrechen"));
    connect(BitBtnOBeditAbbrechen, &QPushButton::clicked, this, &TForm_OBedit::BitBtnOBeditAbbrechenClick);

    // If no order has this id, or the read fails, fuellen is not called and the fields keep the
    // state they were built with.
    guarded(this, [&] {
        if (const auto o = orderLesen(m_session.db(), id))
            fuellen(*o);
    });
    // Has to follow fuellen, since it takes the baseline from the filled fields; called earlier it
    // would remember the values of an unfilled form.
    FormShow();

    connect(BitBtnOBeditSpeichern, &QPushButton::clicked, this, &TForm_OBedit::BitBtnOBeditSpeichernClick);
    beimVerlassen(DBLookupComboBoxOBeditWertpapier, this, [this] { DBLookupComboBoxOBeditWertpapierExit(); });
    // textActivated fires on a choice by the user, not on changes made by code, so ISIN and type
    // follow a pick from the list without waiting for the field to be left.
    connect(DBLookupComboBoxOBeditWertpapier, &QComboBox::textActivated, this,
            &TForm_OBedit::DBLookupComboBoxOBeditWertpapierExit);
    // Quantity, rate and taxes have a handler because orderNeuRechnen takes them as input. The fee
    // is not among its inputs, so leaving that field recalculates nothing.
    beimVerlassen(FloatSpinEditExOBeditStueck, this, [this] { FloatSpinEditExOBeditStueckExit(); });
    beimVerlassen(FloatSpinEditExOBeditKurs, this, [this] { FloatSpinEditExOBeditKursExit(); });
    beimVerlassen(FloatSpinEditExOBeditSteuern, this, [this] { FloatSpinEditExOBeditSteuernExit(); });
    FloatSpinEditExOBeditStueck->setFocus();
}

// Each logical column takes three grid columns: caption, field and unit. With col 0 they are 0, 1
// and 2, with col 1 they are 3, 4 and 5. The red notice in the constructor is placed at row 3,
// column 3 with a span of 3, which is the free right half beside "Steuern:"; a change to the
// factor 3 has to move it too.
void TForm_OBedit::zelle(QGridLayout* grid, int row, int col, const QString& label, DecimalEdit* field,
                         const QString& unit) {
    auto* caption = new QLabel(label, grid->parentWidget());
    beschriften(caption, field);
    field->setMinimumWidth(130);
    grid->addWidget(caption, row, col * 3);
    grid->addWidget(field, row, col * 3 + 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, grid->parentWidget()), row, col * 3 + 2);
    // Keeps a gap between the left and the right half, also in a row whose left field has no unit,
    // such as "Stück:".
    if (col == 0)
        grid->setColumnMinimumWidth(2, 24);
}

qint64 TForm_OBedit::orderId() const {
    return LabelID->text().toLongLong();
}

// Shows the order as it is stored: ISIN and type come from the order itself, not from a lookup of
// its name, and price and gain are not recomputed.
void TForm_OBedit::fuellen(const Order& o) {
    setzeDatumZeit(DateTimePicker, o.datumZeit());
    waehleEintrag(ComboBoxOBeditArt, o.art);
    // Dropping the selection comes first, because a change of the index also changes the text of
    // an editable combo box and would overwrite the order's name.
    DBLookupComboBoxOBeditWertpapier->setCurrentIndex(-1);
    DBLookupComboBoxOBeditWertpapier->setEditText(o.wertpapier);
    EditOBeditISIN->setText(o.isin);
    EditOBeditTyp->setText(o.typ);
    // Decimals before the value, so that the quantity is entered into a field already set up for
    // its type.
    FloatSpinEditExOBeditStueck->setDecimals(quantityDecimals(o.typ));
    FloatSpinEditExOBeditStueck->setValue(o.stueck);
    FloatSpinEditExOBeditPreis->setValue(o.preis);
    FloatSpinEditExOBeditKurs->setValue(o.kurs);
    FloatSpinEditExOBeditGV->setValue(o.gv);
    FloatSpinEditExOBeditGebuehr->setValue(o.gebuehr);
    FloatSpinEditExOBeditGVP->setValue(o.gvp);
    FloatSpinEditExOBeditSteuern->setValue(o.steuern);
    waehleEintrag(DBLookupComboBoxOBeditBroker, o.broker);
    if (o.art == QLatin1String("Kauf")) {
        // A buy realises nothing: its gain fields show nothing readable.
        for (DecimalEdit* f : {FloatSpinEditExOBeditGV, FloatSpinEditExOBeditGVP})
            setzeTextfarbe(f, f->palette().color(QPalette::Base));
    } else {
        setzeTextfarbe(FloatSpinEditExOBeditGV, vorzeichenfarbe(FloatSpinEditExOBeditGV->value()));
        setzeTextfarbe(FloatSpinEditExOBeditGVP, vorzeichenfarbe(FloatSpinEditExOBeditGVP->value()));
    }
}

// m_start is assigned here and nowhere else in this class. Since neuRechnen starts from this
// baseline and not from the gain last shown, leaving a field several times does not add up the
// corrections.
void TForm_OBedit::FormShow() {
    m_start.gv = FloatSpinEditExOBeditGV->value();
    m_start.preis = FloatSpinEditExOBeditPreis->value();
    m_start.steuern = FloatSpinEditExOBeditSteuern->value();
}

// An empty name clears ISIN and type. A name without a match leaves both as they were, so the type
// read below for the decimals may still be the former one.
void TForm_OBedit::DBLookupComboBoxOBeditWertpapierExit() {
    const QString name = DBLookupComboBoxOBeditWertpapier->currentText();
    if (name.isEmpty()) {
        EditOBeditISIN->clear();
        EditOBeditTyp->clear();
    } else {
        guarded(this, [&] {
            if (const auto stamm = wertpapierNachName(m_session.db(), name)) {
                EditOBeditISIN->setText(stamm->isin);
                EditOBeditTyp->setText(stamm->typ);
            }
        });
    }
    DBLookupComboBoxOBeditWertpapier->setEditText(name);
    FloatSpinEditExOBeditStueck->setDecimals(quantityDecimals(EditOBeditTyp->text()));
}

void TForm_OBedit::FloatSpinEditExOBeditStueckExit() {
    neuRechnen();
}

void TForm_OBedit::FloatSpinEditExOBeditKursExit() {
    // The rate is put through kursNachEingabe and written back first, so neuRechnen works with the
    // same rate the user then sees.
    FloatSpinEditExOBeditKurs->setValue(kursNachEingabe(FloatSpinEditExOBeditKurs->value()));
    neuRechnen();
}

void TForm_OBedit::FloatSpinEditExOBeditSteuernExit() {
    neuRechnen();
}

// The price is written each time, the gain fields only when gewinnNeu is set; otherwise they keep
// their values and colours.
void TForm_OBedit::neuRechnen() {
    const OrderEditZahlen z =
        orderNeuRechnen(ComboBoxOBeditArt->currentText(), FloatSpinEditExOBeditStueck->value(),
                        FloatSpinEditExOBeditKurs->value(), FloatSpinEditExOBeditSteuern->value(),
                        EditOBeditTyp->text(), m_start);
    FloatSpinEditExOBeditPreis->setValue(z.preis);
    if (!z.gewinnNeu)
        return;
    FloatSpinEditExOBeditGV->setValue(z.gv);
    // gvp is optional: without a percentage the field is emptied, so that no figure from an
    // earlier calculation stays beside the new gain.
    if (z.gvp)
        FloatSpinEditExOBeditGVP->setValue(*z.gvp);
    else
        FloatSpinEditExOBeditGVP->clear();
    // Colours come last because they are chosen from the values just written to the fields.
    setzeTextfarbe(FloatSpinEditExOBeditGV, vorzeichenfarbe(FloatSpinEditExOBeditGV->value()));
    setzeTextfarbe(FloatSpinEditExOBeditGVP, vorzeichenfarbe(FloatSpinEditExOBeditGVP->value()));
}

// Serves the check before saving and the refusal of the write alike. The message comes first and
// the focus is set after it is closed, so the user can correct the entry at once.
void TForm_OBedit::ablehnen(Eingabefehler fehler) {
    Prompts::info(this, orderMeldungstitel(), eingabefehlerText(fehler));
    switch (fehler) {
    case Eingabefehler::KeinWertpapier:
        DBLookupComboBoxOBeditWertpapier->setFocus();
        break;
    case Eingabefehler::StueckNichtPositiv:
        // Set to 0 before the selection, so that the next key typed replaces the whole entry.
        FloatSpinEditExOBeditStueck->setValue(0);
        fokusMitAuswahl(FloatSpinEditExOBeditStueck);
        break;
    case Eingabefehler::KursAusserhalb:
        fokusMitAuswahl(FloatSpinEditExOBeditKurs);
        break;
    case Eingabefehler::GebuehrAusserhalb:
        fokusMitAuswahl(FloatSpinEditExOBeditGebuehr);
        break;
    case Eingabefehler::SteuernAusserhalb:
        fokusMitAuswahl(FloatSpinEditExOBeditSteuern);
        break;
    case Eingabefehler::OrderFehlt:
        // Nothing left to save to.
        BitBtnOBeditSpeichern->setEnabled(false);
        break;
    default: // the quantity, or figures that follow from it
        fokusMitAuswahl(FloatSpinEditExOBeditStueck);
        break;
    }
}

// The date and the basic checks run first, and a refusal returns before an Order is built, leaving
// the dialog open with its entries.
void TForm_OBedit::BitBtnOBeditSpeichernClick() {
    if (!datumPruefen(DateTimePicker, orderMeldungstitel()))
        return;
    const QString typ = EditOBeditTyp->text();
    if (const Eingabefehler f = orderPruefen(DBLookupComboBoxOBeditWertpapier->currentText(),
                                             FloatSpinEditExOBeditStueck->value(), typ);
        f != Eingabefehler::Keiner) {
        ablehnen(f);
        return;
    }
    // Price and both gains are taken from their fields and not worked out anew, so what is saved
    // is what the last neuRechnen or fuellen left there.
    Order o;
    o.id = orderId();
    o.datum = storedDateTimeShort(DateTimePicker->dateTime());
    o.art = ComboBoxOBeditArt->currentText();
    o.wertpapier = DBLookupComboBoxOBeditWertpapier->currentText();
    o.isin = EditOBeditISIN->text();
    o.typ = typ;
    o.stueck = FloatSpinEditExOBeditStueck->value();
    o.kurs = FloatSpinEditExOBeditKurs->value();
    o.gebuehr = FloatSpinEditExOBeditGebuehr->value();
    o.steuern = FloatSpinEditExOBeditSteuern->value();
    o.preis = FloatSpinEditExOBeditPreis->value();
    o.gv = FloatSpinEditExOBeditGV->value();
    o.gvp = FloatSpinEditExOBeditGVP->value();
    o.broker = DBLookupComboBoxOBeditBroker->currentText();
    // The lambda holds o by reference, so the write has to run before this method returns.
    speichernUndSchliessen(
        this, [&] { return orderAendern(m_session.db(), o); },
        [this](Eingabefehler fehler) { ablehnen(fehler); });
}

} // namespace ww
