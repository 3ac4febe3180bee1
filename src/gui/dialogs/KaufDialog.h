#pragma once

#include "depot/Kauf.h"
#include "dialogs/DialogFrame.h"

class QComboBox;
class QDateTimeEdit;
class QPushButton;

namespace ww {

class DecimalEdit;
class Session;

// What the three buy dialogs share ("Kauf", "Zukauf", "Kauf (opt.)"):
// date and time, broker, Stück, Kurs, Preis and Gebühr, the price rule on
// leaving Kurs or Stück, the checks on "Speichern" with the dialog's caption,
// and the booking through DepotKaufBuchen. Control names carry the dialog's
// part ("DepotKauf", "DepotZukauf", "DepotKaufOpt"); "Schließen" is the
// default button, so Enter closes without saving.
class KaufDialogBasis : public DialogFrame {
    Q_OBJECT
public:
    KaufDialog art() const { return m_art; }

protected:
    // Builds the date and broker rows; the derived dialog then adds its
    // Wertpapier, ISIN and Typ rows and calls baueBetraege().
    KaufDialogBasis(Session& session, KaufDialog art, const QString& teil, const QString& titel,
                    QWidget* parent);

    // The rows Stück, Kurs, Preis, Gebühr and the two buttons; the derived
    // dialog connects them to its handlers.
    void baueBetraege();

    virtual QString wertpapierText() const = 0;
    virtual QString isinText() const = 0;
    virtual QString typText() const = 0;
    virtual bool inWertpapierListe() const { return false; }
    // Where the focus goes after a refusal about the security (or its type).
    virtual QWidget* wertpapierFeld(Eingabefehler fehler) const = 0;
    // The add-buy's position when the broker is still the position's, else 0.
    virtual qint64 zukaufPosition() const;

    // Stück decimals := 8 for "Krypto", else 5.
    void stueckStellenNachTyp();
    // Leaving Kurs: a negative rate turned positive, then P := S × K.
    void kursVerlassen();
    // Leaving Stück: P := S × K, the sign of S untouched.
    void stueckVerlassen();
    // "Speichern": the checks, then the booking and close.
    void speichern();
    // Shows a refusal with the dialog's caption and focuses its field, the
    // quantity set to 0 and selected after the quantity message.
    void ablehnen(Eingabefehler fehler);

    Session& session() { return m_session; }
    QString name(const QString& rolle) const;

    QDateTimeEdit* m_datum;
    QComboBox* m_broker;
    DecimalEdit* m_stueck = nullptr;
    DecimalEdit* m_kurs = nullptr;
    DecimalEdit* m_preis = nullptr;
    DecimalEdit* m_gebuehr = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_schliessen = nullptr;

private:
    Session& m_session;
    KaufDialog m_art;
    QString m_teil;
};

} // namespace ww
