#pragma once

#include "db/DbError.h"
#include "db/Fenster.h"
#include "widgets/GridModel.h"

#include <algorithm>
#include <functional>
#include <QHash>

namespace ww {

// A grid model that holds only the windows of rows the view draws, so that a
// page of a million rows enters with one count: pages of kSeite rows, the
// last kBehalten used kept. A page is read when a cell of it is asked for,
// from a kept neighbour's edge row where there is one, else by its position.
template <class Row> class FensterModel : public GridModel {
public:
    static constexpr int kSeite = 200;
    static constexpr int kBehalten = 6;
    // The open book, or nullptr when none is open.
    using Datenbank = std::function<Database*()>;

    FensterModel(QList<GridColumn> columns, QObject* parent = nullptr)
        : GridModel(std::move(columns), parent) {}

    void setDatenbank(Datenbank db) { m_db = std::move(db); }
    // The record of a row, its page read when needed; nullptr outside the
    // rows or when the page could not be read (its cells then show empty).
    const Row* zeile(int row) const { return zeileHolen(row); }
    // How many pages are kept: a draw never holds more.
    int seitenGehalten() const { return int(m_seiten.size()); }

    int rowOfId(qint64 id) const override {
        for (auto it = m_seiten.cbegin(); it != m_seiten.cend(); ++it)
            for (int i = 0; i < it->zeilen.size(); ++i)
                if (it->zeilen[i].id == id)
                    return int(it.key() * kSeite + i);
        Database* db = m_db ? m_db() : nullptr;
        if (!db)
            return -1;
        try {
            return int(positionVon(*db, id));
        } catch (const DbError&) {
            return -1;
        }
    }
    // The column widths are judged from the first page: reading rows spread
    // over the whole list would read a page for each.
    std::vector<int> sampleRows() const override {
        std::vector<int> rows;
        for (int r = 0; r < std::min<qint64>(m_anzahl, kSeite); ++r)
            rows.push_back(r);
        return rows;
    }

protected:
    // Reads the rows [erste, erste + n), from the edge row of a neighbour where given.
    virtual QVector<Row> seiteLesen(Database& db, qint64 erste, int n, const Fensteranker* davor,
                                    const Fensteranker* danach, Fensterrand& rand) const = 0;
    // The row number of a record no kept page holds; -1 when the list lacks it.
    virtual qint64 positionVon(Database& db, qint64 id) const = 0;

    // A new fill: the kept pages and pasted texts go, the rows are counted
    // again; no row is read before it is drawn. The view learns of the rows
    // added or taken away at the end and of changed cells, not of a reset:
    // a reset makes its header build an entry for every one of a million
    // rows again, the one cost of entering a page that grew with the book.
    void neuFuellen(const std::function<qint64(Database&)>& zaehlen) {
        qint64 neu = 0;
        try {
            if (Database* db = m_db ? m_db() : nullptr)
                neu = zaehlen(*db);
        } catch (const DbError&) {
            anzahlSetzen(0);
            throw;
        }
        anzahlSetzen(neu);
        if (m_anzahl > 0)
            Q_EMIT dataChanged(index(0, 0), index(int(m_anzahl) - 1, columnCount() - 1));
    }
    void seitenVerwerfen() { m_seiten.clear(); }
    Database* datenbank() const { return m_db ? m_db() : nullptr; }

    int recordCount() const override { return int(m_anzahl); }
    qint64 recordId(int row) const override {
        const Row* z = zeile(row);
        return z ? z->id : 0;
    }
    // The row is gone from the book: one less, and the pages are read anew.
    void eraseRecord(int) override {
        --m_anzahl;
        m_seiten.clear();
    }
    // Sorting reads from the database (sortByText of the concrete model).
    void reorder(const std::vector<int>&) override {}
    Row* zeileZumAendern(int row) { return zeileHolen(row); }

    qint64 m_anzahl = 0;

private:
    // The kept pages are a cache of the book's rows: reading a cell fills it.
    Row* zeileHolen(int row) const {
        if (row < 0 || row >= m_anzahl)
            return nullptr;
        const qint64 p = row / kSeite;
        auto it = m_seiten.find(p);
        if (it == m_seiten.end()) {
            Database* db = datenbank();
            if (!db)
                return nullptr;
            const qint64 erste = p * kSeite;
            const int n = int(std::min<qint64>(kSeite, m_anzahl - erste));
            // Only a full neighbour's edge is this page's edge.
            const auto voll = [this](qint64 q) {
                const auto f = m_seiten.constFind(q);
                return f != m_seiten.cend() && f->zeilen.size() == kSeite ? &*f : nullptr;
            };
            const Seite* vor = voll(p - 1);
            const Seite* nach = vor ? nullptr : voll(p + 1);
            Seite s;
            try {
                s.zeilen = seiteLesen(*db, erste, n, vor ? &vor->rand.letzter : nullptr,
                                      nach ? &nach->rand.erster : nullptr, s.rand);
            } catch (const DbError&) {
                // Drawing cannot show a message; the next entry of the page reads again.
                return nullptr;
            }
            if (m_seiten.size() >= kBehalten) {
                auto alt = m_seiten.begin();
                for (auto i = m_seiten.begin(); i != m_seiten.end(); ++i)
                    if (i->benutzt < alt->benutzt)
                        alt = i;
                m_seiten.erase(alt);
            }
            it = m_seiten.insert(p, std::move(s));
        }
        it->benutzt = ++m_uhr;
        const qint64 i = row - p * kSeite;
        return i < it->zeilen.size() ? &it->zeilen[i] : nullptr;
    }

    void anzahlSetzen(qint64 neu) {
        m_seiten.clear();
        clearPasted();
        if (neu < m_anzahl) {
            beginRemoveRows({}, int(neu), int(m_anzahl) - 1);
            m_anzahl = neu;
            endRemoveRows();
        } else if (neu > m_anzahl) {
            beginInsertRows({}, int(m_anzahl), int(neu) - 1);
            m_anzahl = neu;
            endInsertRows();
        }
    }

    struct Seite {
        QVector<Row> zeilen;
        Fensterrand rand;
        quint64 benutzt = 0;
    };
    mutable QHash<qint64, Seite> m_seiten;
    mutable quint64 m_uhr = 0;
    Datenbank m_db;
};

} // namespace ww
