#pragma once

#include "dialogs/DialogFrame.h"
#include "savings/SparFehler.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ww {

class DecimalEdit;
class Session;
struct Sparplan;

// What the three plan dialogs share ("SparNeu", "SparEdit", "SparResume"):
// the next execution date, the day and interval lists, the amount that turns
// positive when left, and for new and change the broker, the security with
// its lookup, ISIN and type. Control names carry the dialog's part;
// "Schließen" is the default button, so Enter closes without saving.
class SparDialog : public DialogFrame {
    Q_OBJECT
protected:
    // mitWertpapier: the broker, security, ISIN and type rows (new and change).
    SparDialog(Session& session, const QString& teil, const QString& titel, const QString& datumName,
               bool mitWertpapier, QWidget* parent);

    // The buttons go last, after a derived dialog's own rows; the derived
    // dialog connects them (and the security's leaving) to its handlers.
    void baueKnoepfe();
    // Day and interval lists chosen on the plan's texts; a stored text that
    // is not in a list is shown as it is, so saving does not silently change it.
    void waehleTagUndIntervall(const QString& tag, const QString& intervall);
    void zeigePlan(const Sparplan& p);
    // Leaving the security: ISIN and type from the securities of that exact name.
    void wertpapierVerlassen();
    // A refusal as an information message with the dialog's caption.
    void ablehnen(SparFehler fehler);
    virtual void speichern() = 0;

    QString name(const QString& rolle) const { return rolle.arg(m_teil); }
    const QString& titel() const { return m_titel; }

    Session& m_session;
    QDateEdit* m_datum;
    QComboBox* m_tag;
    QComboBox* m_intervall;
    DecimalEdit* m_betrag;
    QComboBox* m_broker = nullptr;
    QComboBox* m_wertpapier = nullptr;
    QLineEdit* m_isin = nullptr;
    QLineEdit* m_typ = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_schliessen = nullptr;

private:
    QString m_teil;
    QString m_titel;
};

} // namespace ww
