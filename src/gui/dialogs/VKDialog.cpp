/*
 * Builds the fields shared by the two booking dialogs and carries a booking from them to the
 * write. The constructor creates the controls under the names the subclass passes in, fills the
 * lists from the database and leaves the choices empty for the subclass to preset. The exit
 * handlers tidy single fields as the user leaves them. On saving, speichern() collects the fields
 * through buchung(), validates them and calls the subclass's schreiben(); refusals from both steps
 * end in ablehnen().
 */
#include "dialogs/VKDialog.h"

#include "buch/Session.h"
#include "db/Schema.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Guard.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"
#include "widgets/DecimalEdit.h"
#include "widgets/NameCombo.h"
#include "widgets/Vorzeichenfarbe.h"

#include <algorithm>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

namespace {

const int kWertpapierBreite = 320;

// Takes the list by value and sorts that copy. Case is ignored, so "b" comes before "C", which a
// plain comparison would put the other way round.
QStringList sortiert(QStringList list) {
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}

QComboBox* auswahl(const QString& objectName, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setMinimumWidth(260);
    return combo;
}

} // namespace

VKDialog::VKDialog(Session& session, BuchungsDialog art, const QString& objectName, const VKFeldNamen& namen,
                   QWidget* parent)
    : DialogFrame(objectName, buchungsDialogTitel(art), parent), m_session(session), m_art(art) {
    m_datum = datumsFeld(namen.datum, this);
    feldZeile(form(), QStringLiteral("Datum:"), m_datum, {});

    m_buchungsart = auswahl(namen.buchungsart, this);
    m_buchungsart->addItems(sortiert(bookingKinds()));
    // Adding entries to an empty combo box selects the first one; -1 takes that back so that no
    // kind is chosen by accident.
    m_buchungsart->setCurrentIndex(-1);
    feldZeile(form(), QStringLiteral("Buchungsart:"), m_buchungsart, {});

    m_konto = auswahl(namen.konto, this);
    feldZeile(form(), QStringLiteral("Konto:"), m_konto, {});

    m_betrag = new DecimalEdit(namen.betrag, 2, this);
    feldZeile(form(), QStringLiteral("Betrag:"), m_betrag, {new QLabel(QStringLiteral("€"), this)});
    m_steuern = new DecimalEdit(namen.steuern, 2, this);
    feldZeile(form(), QStringLiteral("Steuern:"), m_steuern,
              {new QLabel(QStringLiteral("€"), this), hinweis(QStringLiteral("(optional)"), this)});

    m_wertpapier = auswahl(namen.wertpapier, this);
    // Has to come before the completer is set up, because a combo box has a completer only once it
    // is editable.
    m_wertpapier->setEditable(true);
    // A name typed and confirmed with Enter stays in the field but does not become a list entry.
    m_wertpapier->setInsertPolicy(QComboBox::NoInsert);
    m_wertpapier->completer()->setCompletionMode(QCompleter::InlineCompletion);
    m_wertpapier->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_wertpapier->setMinimumWidth(kWertpapierBreite);
    feldZeile(form(), QStringLiteral("Wertpapier:"), m_wertpapier,
              {hinweis(QStringLiteral("(optional)"), this)});

    m_isin = new QLineEdit(this);
    m_isin->setObjectName(namen.isin);
    nurLesen(m_isin);
    feldZeile(form(), QStringLiteral("ISIN:"), m_isin, {});

    m_notiz = new QLineEdit(this);
    m_notiz->setObjectName(namen.notiz);
    m_notiz->setMinimumWidth(320);
    feldZeile(form(), QStringLiteral("Notiz:"), m_notiz, {hinweis(QStringLiteral("(optional)"), this)});

    m_speichern = saveButton(namen.speichern);
    m_schliessen = closeButton(namen.schliessen);
    // Ties the window to the layout's size hint: the user cannot resize it, and it adapts when the
    // contents change.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Both lists come from the database, so they are loaded under guarded(). The choices are
    // cleared after it, since filling may have selected a first entry.
    guarded(this, [this] {
        m_konto->addItems(brokerNamen(m_session.db()));
        QStringList namen;
        for (const Wertpapier& wp : wertpapierListe(m_session.db()))
            namen << wp.name;
        fillNameCombo(m_wertpapier, namen, kWertpapierBreite);
    });
    m_konto->setCurrentIndex(-1);
    m_wertpapier->setCurrentIndex(-1);
    m_wertpapier->clearEditText();

    m_wertpapier->installEventFilter(this);
    // activated is sent for a choice made by the user, not for one set from code, so presets made
    // by a subclass do not start the lookup.
    connect(m_wertpapier, &QComboBox::activated, this, &VKDialog::wertpapierVerlassen);
}

bool VKDialog::eventFilter(QObject* watched, QEvent* event) {
    // Opening the list takes the focus too; that is no leaving.
    if (watched == m_wertpapier && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        Q_EMIT wertpapierVerlassen();
    // The event is passed on in either case; the filter watches the focus and does not swallow it.
    return DialogFrame::eventFilter(watched, event);
}

Buchung VKDialog::buchung() const {
    Buchung b;
    // Comes from the subclass: the id of the row being edited, or 0 where buchungsId() is not
    // overridden.
    b.id = buchungsId();
    b.setzeDatum(m_datum->date());
    b.buchungsart = m_buchungsart->currentText();
    b.kontoname = m_konto->currentText();
    b.betrag = m_betrag->value();
    b.steuern = m_steuern->value();
    b.isin = m_isin->text();
    b.wertpapier = m_wertpapier->currentText();
    b.notiz = m_notiz->text();
    return b;
}

void VKDialog::betragExit() {
    // Uses the kind chosen now and the amount already in the field. That is why the subclasses run
    // this both when the amount is left and when the kind changes.
    m_betrag->setValue(betragNachBuchungsart(m_buchungsart->currentText(), m_betrag->value()));
    zeigeBetragFarbe();
}

void VKDialog::zeigeBetragFarbe() {
    setzeTextfarbe(m_betrag, verlustfarbe(m_betrag->value()));
}

void VKDialog::steuernExit() {
    m_steuern->setValue(steuernBetrag(m_steuern->value()));
}

// Looks the name up in the current list from the database, not in the combo box. The name has to
// match exactly, including case, and the first match supplies the ISIN.
void VKDialog::wertpapierExit() {
    const QString name = m_wertpapier->currentText();
    bool gefunden = false;
    guarded(this, [&] {
        for (const Wertpapier& wp : wertpapierListe(m_session.db()))
            if (wp.name == name) {
                m_isin->setText(wp.isin);
                gefunden = true;
                break;
            }
    });
    m_wertpapier->setEditText(name);
    // Only the edit dialog lets an emptied security take its ISIN along.
    if (!gefunden && name.isEmpty() && m_art == BuchungsDialog::Bearbeiten)
        m_isin->clear();
}

void VKDialog::speichern() {
    if (!datumPruefen(m_datum, buchungsDialogTitel(m_art)))
        return;
    // One copy is taken and used for both the check and the write, so what is stored is exactly
    // what was validated.
    const Buchung b = buchung();
    if (const BuchungsFehler fehler = pruefeBuchung(b, m_art); fehler != BuchungsFehler::Keiner) {
        ablehnen(fehler);
        return;
    }
    // schreiben() can still refuse after the checks above have passed; its result then reaches the
    // same ablehnen() as a failed check.
    speichernUndSchliessen(
        this, [&] { return schreiben(m_session.db(), b); },
        [this](BuchungsFehler fehler) { ablehnen(fehler); });
}

void VKDialog::ablehnen(BuchungsFehler fehler) {
    Prompts::info(this, buchungsDialogTitel(m_art), buchungsFehlerText(fehler));
    // The message comes first and the focus moves once it is closed. The two range errors select
    // the field's content for retyping; other errors leave the focus alone.
    if (fehler == BuchungsFehler::BetragAusserhalb)
        fokusMitAuswahl(m_betrag);
    else if (fehler == BuchungsFehler::SteuernAusserhalb)
        fokusMitAuswahl(m_steuern);
    else if (fehler == BuchungsFehler::BuchungFehlt)
        m_speichern->setEnabled(false); // nothing left to save to
}

void VKDialog::waehle(QComboBox* combo, const QString& text) {
    // Index -1 means the text is not in the list. With three entries, an unknown text is appended
    // as the fourth and chosen by index 4 - 1 = 3. An empty text is not appended, so without an
    // empty entry in the list the box ends up with no choice.
    int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !text.isEmpty()) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

} // namespace ww
