/*
 * Provides the fields and common behaviour of the savings plan dialogs, while saving itself is
 * left to the derived class. The constructor builds date, day, interval and amount, and adds the
 * rows for broker and security on request; without them their pointers stay null, which the shared
 * methods use as the sign that the rows are absent. A derived dialog adds its own rows, calls
 * baueKnoepfe() last and may then load a stored plan into the fields. Refusals come back to one
 * handler that shows the message and either focuses the field concerned or blocks saving.
 */
#include "dialogs/SparDialog.h"

#include "buch/Session.h"
#include "dialogs/DialogFelder.h"
#include "Guard.h"
#include "Prompts.h"
#include "savings/Sparplan.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

SparDialog::SparDialog(Session& session, const QString& teil, const QString& titel, const QString& datumName,
                       bool mitWertpapier, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_") + teil, titel, parent), m_session(session), m_teil(teil),
      m_titel(titel) {
    festeGroesse();

    m_datum = datumsFeld(datumName, this);
    addRow(QStringLiteral("Nächste Ausführung:"), m_datum);

    m_tag = new QComboBox(this);
    m_tag->setObjectName(name(QStringLiteral("ComboBox%1Tag")));
    m_tag->setMaxVisibleItems(10);
    // Filling the empty list selects its first item, so day and interval, unlike broker and
    // security, start with a value until a plan's texts are chosen.
    m_tag->addItems(sparTage());
    addRow(QStringLiteral("Ausführungstag:"), m_tag);

    m_intervall = new QComboBox(this);
    m_intervall->setObjectName(name(QStringLiteral("ComboBox%1Intervall")));
    m_intervall->addItems(sparIntervalle());
    addRow(QStringLiteral("Intervall:"), m_intervall);

    m_betrag = new DecimalEdit(name(QStringLiteral("FloatSpinEditEx%1Betrag")), 2, this);
    m_betrag->setPositiveOnLeave(true);
    m_betrag->setValue(0);
    m_betrag->setMinimumWidth(150);
    auto* betragLabel = new QLabel(QStringLiteral("Betrag:"), this);
    beschriften(betragLabel, m_betrag);
    form()->addRow(betragLabel, mitEinheit(m_betrag, QStringLiteral("€")));

    // Leaves m_broker, m_wertpapier, m_isin and m_typ null together, so testing m_wertpapier is
    // enough to know whether these rows exist.
    if (!mitWertpapier)
        return;
    m_broker = new QComboBox(this);
    m_broker->setObjectName(name(QStringLiteral("DBLookupComboBox%1Broker")));
    m_broker->setMinimumWidth(300);
    guarded(this, [this] { m_broker->addItems(brokerNamen(m_session.db())); });
    m_broker->setCurrentIndex(-1);
    addRow(QStringLiteral("Broker:"), m_broker);

    m_wertpapier = new QComboBox(this);
    m_wertpapier->setObjectName(name(QStringLiteral("DBLookupComboBox%1Wertpapier")));
    mitVervollstaendigung(m_wertpapier);
    m_wertpapier->setMinimumWidth(300);
    // Only the names go into the list; ISIN and type are looked up by name later. If the read
    // fails, the list stays empty and the name can still be typed.
    guarded(this, [this] {
        for (const Wertpapier& wp : wertpapierListe(m_session.db()))
            m_wertpapier->addItem(wp.name);
    });
    // Adding the first item selected it and put its name into the edit line; index and text are
    // both reset so the field starts empty.
    m_wertpapier->setCurrentIndex(-1);
    m_wertpapier->clearEditText();
    addRow(QStringLiteral("Wertpapier:"), m_wertpapier);

    m_isin = new QLineEdit(this);
    m_isin->setObjectName(name(QStringLiteral("Edit%1ISIN")));
    nurLesen(m_isin);
    addRow(QStringLiteral("ISIN:"), m_isin);

    m_typ = new QLineEdit(this);
    m_typ->setObjectName(name(QStringLiteral("Edit%1Typ")));
    nurLesen(m_typ);
    addRow(QStringLiteral("Typ:"), m_typ);
}

void SparDialog::baueKnoepfe() {
    m_speichern = saveButton(name(QStringLiteral("BitBtn%1Speichern")));
    m_schliessen = closeButton(name(QStringLiteral("BitBtn%1Abbrechen")));
}

void SparDialog::waehleTagUndIntervall(const QString& tag, const QString& intervall) {
    waehleEintrag(m_tag, tag);
    waehleEintrag(m_intervall, intervall);
}

// Fills the fields from a stored plan but does not touch m_datum, so the caller has to set the
// next execution date itself.
void SparDialog::zeigePlan(const Sparplan& p) {
    waehleTagUndIntervall(p.tag, p.intervall);
    m_betrag->setValue(p.betrag);
    if (!m_wertpapier)
        return;
    waehleEintrag(m_broker, p.broker);
    // Sets the edit line only, so a name missing from the securities is shown without becoming a
    // list entry. For an editable combo box currentText() returns this line, whatever item is
    // selected.
    m_wertpapier->setEditText(p.wp);
    m_isin->setText(p.isin);
    m_typ->setText(p.typ);
}

// Needs the security rows, so it may be connected only in a dialog built with them. ISIN and type
// change only when the lookup finds the name; otherwise they keep what they showed, such as the
// values of a loaded plan.
void SparDialog::wertpapierVerlassen() {
    // Within this method name is the entered text and hides the member function name(). It is read
    // before the lookup and written back afterwards, so the field ends with exactly this text.
    const QString name = m_wertpapier->currentText();
    guarded(this, [&] {
        if (const auto stamm = wertpapierNachName(m_session.db(), name)) {
            m_isin->setText(stamm->isin);
            m_typ->setText(stamm->typ);
        }
    });
    m_wertpapier->setEditText(name);
}

// Needs baueKnoepfe() to have run, since some refusals reach for the save button.
void SparDialog::ablehnen(SparFehler fehler) {
    Prompts::info(this, m_titel, sparFehlerText(fehler));
    switch (fehler) {
    case SparFehler::KeinWertpapier:
        // In a dialog without the security rows there is no field to focus, and the message alone
        // has to do.
        if (m_wertpapier)
            m_wertpapier->setFocus();
        break;
    case SparFehler::BetragNichtPositiv:
    case SparFehler::BetragAusserhalb:
        fokusMitAuswahl(m_betrag);
        break;
    case SparFehler::TagUngueltig:
        m_tag->setFocus();
        break;
    case SparFehler::IntervallUnbekannt:
        m_intervall->setFocus();
        break;
    // These refusals concern the plan's state and not an input, so no field could be corrected.
    // Nothing in this class enables the button again; the user can only close the dialog.
    case SparFehler::PlanFehlt:
    case SparFehler::BeendetAendern:
    case SparFehler::BeendetAktivieren:
    case SparFehler::BereitsAktiv:
        m_speichern->setEnabled(false); // the plan can no longer take this change
        break;
    default:
        break;
    }
}

} // namespace ww
