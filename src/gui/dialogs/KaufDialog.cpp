/*
 * Collects a securities purchase, checks it and books it. The constructor makes the date and
 * broker rows, a derived dialog adds its rows for the security, and baueBetraege() must then run
 * before a method touches the amount fields, which are null until that point. Leaving quantity or
 * rate refreshes the read-only price, and that displayed price is what gets booked. Saving runs
 * date check, input check and booking in turn, and refusals from the last two end in the same
 * handler, which picks the field to focus.
 */
#include "dialogs/KaufDialog.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Guard.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace ww {

// The derived part does not exist yet while this runs, so the pure virtual text functions must not
// be called from here.
KaufDialogBasis::KaufDialogBasis(Session& session, KaufDialog art, const QString& teil, const QString& titel,
                                 QWidget* parent)
    : DialogFrame(QStringLiteral("Form_") + teil, titel, parent), m_session(session), m_art(art),
      m_teil(teil) {
    festeGroesse();

    m_datum = datumZeitFeld(this, 2099);
    setzeDatumZeit(m_datum, Clock::now());
    addRow(QStringLiteral("Datum:"), m_datum);

    m_broker = new QComboBox(this);
    m_broker->setObjectName(name(QStringLiteral("DBLookupComboBox%1Broker")));
    m_broker->setMinimumWidth(300);
    // A failed read of the brokers goes to the error handler and the dialog is still built, with
    // an empty list.
    guarded(this, [this] { m_broker->addItems(brokerNamen(m_session.db())); });
    // Filling an empty combo box selects its first item; -1 undoes that, so the user has to choose
    // a broker and the text handed to the check is empty until then.
    m_broker->setCurrentIndex(-1);
    addRow(QStringLiteral("Broker:"), m_broker);
}

// Puts the dialog's part into a control name: with the part DepotKauf, FloatSpinEditEx%1Kurs
// becomes FloatSpinEditExDepotKaufKurs.
QString KaufDialogBasis::name(const QString& rolle) const {
    return rolle.arg(m_teil);
}

void KaufDialogBasis::baueBetraege() {
    m_stueck = new DecimalEdit(name(QStringLiteral("FloatSpinEditEx%1Stueck")), 5, this);
    auto* stueckLabel = new QLabel(QStringLiteral("Stück:"), this);
    beschriften(stueckLabel, m_stueck);
    form()->addRow(stueckLabel, mitEinheit(m_stueck, QString()));

    m_kurs = new DecimalEdit(name(QStringLiteral("FloatSpinEditEx%1Kurs")), 4, this);
    auto* kursLabel = new QLabel(QStringLiteral("Kurs:"), this);
    beschriften(kursLabel, m_kurs);
    form()->addRow(kursLabel, mitEinheit(m_kurs, QStringLiteral("€")));

    m_preis = new DecimalEdit(name(QStringLiteral("FloatSpinEditEx%1Preis")), 2, this);
    nurLesen(m_preis);
    auto* preisLabel = new QLabel(QStringLiteral("Preis:"), this);
    beschriften(preisLabel, m_preis);
    form()->addRow(preisLabel, mitEinheit(m_preis, QStringLiteral("€")));

    m_gebuehr = new DecimalEdit(name(QStringLiteral("FloatSpinEditEx%1Gebuehr")), 2, this);
    auto* gebuehrLabel = new QLabel(QStringLiteral("Gebühr:"), this);
    beschriften(gebuehrLabel, m_gebuehr);
    form()->addRow(gebuehrLabel, mitEinheit(m_gebuehr, QStringLiteral("€")));

    for (DecimalEdit* f : {m_stueck, m_kurs, m_preis, m_gebuehr}) {
        f->setValue(0);
        f->setMinimumWidth(150);
    }

    m_speichern = saveButton(name(QStringLiteral("BitBtn%1Speichern")));
    m_schliessen = closeButton(name(QStringLiteral("BitBtn%1Abbrechen")));
}

// Depends on the type text at the moment of the call, so it has to run again whenever the type
// changes.
void KaufDialogBasis::stueckStellenNachTyp() {
    m_stueck->setDecimals(quantityDecimals(typText()));
}

void KaufDialogBasis::kursVerlassen() {
    // The corrected rate is written back first because the price is computed from the field: 4
    // units at an entered -12.5 become a rate of 12.5 and a price of 50.
    m_kurs->setValue(kursNachEingabe(m_kurs->value()));
    m_preis->setValue(kaufPreis(m_stueck->value(), m_kurs->value(), typText()));
}

// The quantity is not corrected here: -4 units at 12.5 give a price of -50, and the sign is left
// for the check on saving.
void KaufDialogBasis::stueckVerlassen() {
    m_preis->setValue(kaufPreis(m_stueck->value(), m_kurs->value(), typText()));
}

// The message comes first and the focus moves once it is closed. Only the refusal of a
// non-positive quantity overwrites an input; in the other cases the user finds the entered value
// unchanged.
void KaufDialogBasis::ablehnen(Eingabefehler fehler) {
    Prompts::info(this, kaufMeldungstitel(m_art), eingabefehlerText(fehler));
    switch (fehler) {
    case Eingabefehler::StueckNichtPositiv:
        m_stueck->setValue(0);
        fokusMitAuswahl(m_stueck);
        break;
    case Eingabefehler::StueckAusserhalb:
    case Eingabefehler::PreisAusserhalb: // the price follows from Stück and Kurs
        fokusMitAuswahl(m_stueck);
        break;
    case Eingabefehler::KursAusserhalb:
        fokusMitAuswahl(m_kurs);
        break;
    case Eingabefehler::GebuehrAusserhalb:
        fokusMitAuswahl(m_gebuehr);
        break;
    default:
        // The remaining refusals concern rows the derived dialog owns, so it names the field; with
        // a null answer the focus is not moved.
        if (QWidget* feld = wertpapierFeld(fehler))
            feld->setFocus();
        break;
    }
}

// 0 stands for no existing position; a dialog that adds to one overrides this.
qint64 KaufDialogBasis::zukaufPosition() const {
    return 0;
}

void KaufDialogBasis::speichern() {
    // Comes before the other checks because the picker may show a day that does not exist, which
    // must not reach k.datum. The refusal has already been shown there, so returning is enough.
    if (!datumPruefen(m_datum, kaufMeldungstitel(m_art)))
        return;
    const Eingabefehler fehler =
        kaufPruefen(m_art, m_broker->currentText(), wertpapierText(), typText(), m_stueck->value());
    if (fehler != Eingabefehler::Keiner) {
        ablehnen(fehler);
        return;
    }
    Kauf k;
    k.datum = m_datum->dateTime();
    k.broker = m_broker->currentText();
    k.wertpapier = wertpapierText();
    k.isin = isinText();
    k.typ = typText();
    k.stueck = m_stueck->value();
    k.kurs = m_kurs->value();
    // Stored as the price field shows it; saving does not recompute it.
    k.preis = m_preis->value();
    k.gebuehr = m_gebuehr->value();
    k.dialog = m_art;
    k.inWertpapierListe = inWertpapierListe();
    k.positionId = zukaufPosition();
    // The lambdas may hold k by reference because both run before this call returns. A refusal
    // found only while booking is answered like one from the check above, and the dialog stays
    // open for a correction.
    speichernUndSchliessen(
        this, [&] { return DepotKaufBuchen(m_session.db(), k); },
        [this](const KaufErgebnis& ergebnis) { ablehnen(ergebnis.fehler); });
}

} // namespace ww
