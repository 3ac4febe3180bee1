#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace ww {

class Database;
class UnlesbareSammlung;

// The kept prices of `kurshistorie` taken in day by day, for the sweep of the
// value history: after bis(tag) each security holds its last kept price on
// or before that day. A security is known by its place (platz), handed out
// once per ISIN text.
//
// Days of the form "yyyy-mm-dd" (what every writer of the table stores) are
// read in the table's own order and sorted in memory by day as numbers; a
// book holding a day with its time is read sorted by SQL, so the prices come
// in the same order either way. A price whose date is unreadable
// (lesbarerTag) is left out and its id handed to `unlesbar`.
class KursFolge final {
public:
    // erster: the sweep's first day as its stored text.
    KursFolge(Database& db, const QString& erster, UnlesbareSammlung* unlesbar = nullptr);

    // Takes in every kept price up to and including the day (stored text, not
    // before the previous call's).
    void bis(const QString& tag);

    int platz(const QString& isin);
    bool da(int platz) const { return m_da[size_t(platz)]; }
    double kurs(int platz) const { return m_kurs[size_t(platz)]; }
    int tag(int platz) const { return m_tag[size_t(platz)]; } // of kurs, as yyyymmdd
    bool alsZahlen() const { return m_alsZahlen; }            // read as day numbers (for tests)

private:
    struct Punkt {
        int tag = 0; // yyyymmdd
        int platz = 0;
        double kurs = 0;
    };
    struct TextPunkt {
        QString tag;
        int tagZahl = 0;
        int platz = 0;
        double kurs = 0;
    };
    bool zahlenLesen(Database& db, std::vector<qint64>& ohneTag);
    void texteLesen(Database& db, std::vector<qint64>& ohneTag);
    void setzen(int platz, int tag, double kurs);

    bool m_alsZahlen = false;
    std::vector<Punkt> m_punkte;
    std::vector<TextPunkt> m_textPunkte;
    size_t m_naechster = 0;
    QHash<QString, int> m_platz;
    std::vector<double> m_kurs;
    std::vector<int> m_tag;
    std::vector<bool> m_da;
};

// "yyyy-mm-dd" as the number yyyymmdd (ordered as the texts are); -1 for any
// other text.
int tagAlsZahl(const char* text, qsizetype laenge);

} // namespace ww
