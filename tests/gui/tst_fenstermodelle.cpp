// The windowed grid models: every window a grid draws holds the rows a plain
// query over the whole table gives at that place, whichever way the window
// was reached (first, a jump, the last, scrolling from a neighbour).
#include "db/Indexes.h"
#include "models/BuchungModel.h"
#include "models/OrderModel.h"
#include "TestDb.h"
#include "widgets/Grid.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QHeaderView>
#include <QTest>

using namespace ww;

namespace {

const int kSeite = FensterModel<Buchung>::kSeite;

// Text cycles with NULL (an invalid QVariant) and empty texts.
QVariant aus(const QVariantList& werte, int i) {
    return werte[i % werte.size()];
}

// Many rows share a date (ties settled by id); some have none.
QVariant datum(int i, bool mitZeit) {
    if (i % 89 == 0)
        return {};
    const QDate d = QDate(2023, 1, 1).addDays((i * 37) % 1000 / 4 * 4);
    return mitZeit && i % 3 == 0 ? d.toString("yyyy-MM-dd") + " 10:15" : d.toString("yyyy-MM-dd");
}

struct Buch {
    // wide: also the covering list indexes of earlier versions, which a book
    // opened only for reading still carries; else only the narrow ones.
    explicit Buch(bool breit) {
        ensureIndexes(db);
        if (breit)
            test::alteListenIndizes(db);
        Transaction tx(db);
        const QVariant leer = QString("");
        for (int i = 0; i < 1230; ++i) {
            db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, isin, wertpapier, notiz)"
                    " VALUES (:D, :A, :K, :B, :I, :W, :N);",
                    {{":D", datum(i, false)},
                     {":A", aus({"Einzahlung", "Dividende", QVariant(), leer}, i)},
                     {":K", aus({"Bank A", "Bank B", "Bank A", leer, QVariant()}, i)},
                     {":B", double(i % 50) - 20.0},
                     {":I", aus({"DE1", QVariant()}, i)},
                     {":W", aus({"Äpfel AG", leer, "Zeta"}, i)},
                     {":N", aus({QVariant(), "Notiz"}, i)}});
            db.exec(
                "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, gv, gvp, broker)"
                " VALUES (:D, :A, :I, :W, :T, 1, :G, :P, :K);",
                {{":D", datum(i, true)},
                 {":A", aus({"Kauf", "Verkauf", "kauf", "Einbuchung", QVariant(), leer, "Ausbuchung"}, i)},
                 {":I", aus({"DE1", "de1", "US2", QVariant()}, i)},
                 {":W", aus({"Äpfel AG", "äpfel ag", "Zeta", "alpha", QVariant(), "Öl", "ol", leer}, i)},
                 {":T", aus({"Aktie", "ETF", "Krypto", leer, "aktie"}, i)},
                 {":G", i % 31 == 0 ? QVariant() : QVariant(double(i % 13) - 6.0)},
                 {":P", double((i * 3) % 17) * 0.5},
                 {":K", aus({"Comdirect", "comdirect", "ING", QVariant()}, i)}});
        }
        tx.commit();
    }
    test::TestDb t;
    Database& db = *t.db;
};

QVector<qint64> ids(Database& db, const QString& sql) {
    QVector<qint64> result;
    for (const Row& r : db.rows(sql))
        result.append(r[0].toLongLong());
    return result;
}

// Reads the pages in an order that takes every way to a window: a jump into
// the middle, a neighbour after and before it, the last page by a jump, the
// one before it scrolled to from a page after, and the first page scrolled
// back to. Each page must hold what the plain query gives at its place.
template <class Model> void seitenVergleichen(Model& m, const std::function<QVector<qint64>(int)>& seite) {
    const int seiten = (m.rowCount() + kSeite - 1) / kSeite;
    QVERIFY2(seiten >= 1, "the fixture spans at least one window");
    const int letzte = seiten - 1;
    for (int p : {2, 3, 1, letzte, letzte - 1, 0, letzte}) {
        if (p < 0 || p >= seiten)
            continue;
        const QVector<qint64> erwartet = seite(p);
        QVector<qint64> gezeigt;
        for (int r = p * kSeite; r < qMin(m.rowCount(), (p + 1) * kSeite); ++r)
            gezeigt.append(m.rowId(r));
        QCOMPARE(gezeigt, erwartet);
        QVERIFY(m.seitenGehalten() <= FensterModel<Buchung>::kBehalten);
    }
}

// The row of a record not drawn yet is found by its place in the order.
template <class Model> void positionenVergleichen(Model& m, const QVector<qint64>& alle) {
    for (int i = 0; i < alle.size(); i += 41)
        QCOMPARE(m.rowOfId(alle[i]), i);
    QCOMPARE(m.rowOfId(alle.last()), int(alle.size() - 1));
    QCOMPARE(m.rowOfId(999999), -1);
}

} // namespace

class TestFensterModelle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buchungen_data();
    void buchungen();
    void orders_data();
    void orders();
    void neueFuellungenImSelbenGrid();
    void tastaturKopierenEinfuegen();
};

void TestFensterModelle::buchungen_data() {
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("jahr");
    QTest::addColumn<bool>("aufsteigend");
    QTest::addColumn<bool>("breit");
    for (bool breit : {true, false})
        for (const QString& konto : {QString(), QString("Bank A")})
            for (const QString& jahr : {QString(), QString("2024")})
                for (bool auf : {false, true})
                    QTest::addRow("%s %s %s %s", breit ? "wide" : "narrow",
                                  konto.isEmpty() ? "all accounts" : qPrintable(konto),
                                  jahr.isEmpty() ? "all years" : qPrintable(jahr), auf ? "asc" : "desc")
                        << konto << jahr << auf << breit;
}

void TestFensterModelle::buchungen() {
    QFETCH(QString, konto);
    QFETCH(QString, jahr);
    QFETCH(bool, aufsteigend);
    QFETCH(bool, breit);
    Buch b(breit);
    QStringList wo;
    if (!konto.isEmpty())
        wo << "kontoname = '" + konto + "'";
    if (!jahr.isEmpty())
        wo << "datum BETWEEN '" + jahr + "-01-01' AND '" + jahr + "-12-31'";
    const QString dir = aufsteigend ? "ASC" : "DESC";
    const QString plain = "SELECT id FROM konto" + (wo.isEmpty() ? QString() : " WHERE " + wo.join(" AND ")) +
                          " ORDER BY datum " + dir + ", id " + dir;

    BuchungModel m;
    m.setDatenbank([&b] { return &b.db; });
    m.fuellen({konto, jahr}, aufsteigend ? Sortierrichtung::Aufsteigend : Sortierrichtung::Absteigend);
    const QVector<qint64> alle = ids(b.db, plain + ";");
    QCOMPARE(m.rowCount(), int(alle.size()));
    seitenVergleichen(m, [&](int p) {
        return ids(b.db, plain + QString(" LIMIT %1 OFFSET %2;").arg(kSeite).arg(p * kSeite));
    });
    if (QTest::currentTestFailed())
        return;
    // A row's texts are those of its booking.
    const int r = int(alle.size()) / 2;
    QCOMPARE(m.text(r, VK_Konto),
             b.db.value("SELECT ifnull(kontoname, '') FROM konto WHERE id = :ID;", {{":ID", m.rowId(r)}})
                 .toString());
    m.neuZaehlen();
    positionenVergleichen(m, alle);
}

void TestFensterModelle::orders_data() {
    QTest::addColumn<int>("spalte"); // grid column sorted by
    QTest::addColumn<int>("vorher"); // for a text column: the database sort it starts from
    QTest::addColumn<bool>("aufsteigend");
    QTest::addColumn<bool>("breit");
    for (bool breit : {true, false})
        for (bool auf : {false, true}) {
            const char* i = breit ? "wide" : "narrow";
            const char* d = auf ? "asc" : "desc";
            QTest::addRow("%s date %s", i, d) << int(OB_Datum) << int(OB_Datum) << auf << breit;
            QTest::addRow("%s gain %s", i, d) << int(OB_GV) << int(OB_GV) << auf << breit;
            QTest::addRow("%s per cent %s", i, d) << int(OB_GVP) << int(OB_GVP) << auf << breit;
            for (int c : {OB_Art, OB_ISIN, OB_Wertpapier, OB_Typ, OB_Broker})
                QTest::addRow("%s text column %d %s", i, c, d) << c << int(OB_Datum) << auf << breit;
            QTest::addRow("%s name after gain %s", i, d) << int(OB_Wertpapier) << int(OB_GV) << auf << breit;
        }
}

void TestFensterModelle::orders() {
    QFETCH(int, spalte);
    QFETCH(int, vorher);
    QFETCH(bool, aufsteigend);
    QFETCH(bool, breit);
    Buch b(breit);
    const auto name = [](int c) {
        switch (c) {
        case OB_GV:
            return QString("gv");
        case OB_GVP:
            return QString("gvp");
        case OB_Art:
            return QString("art");
        case OB_ISIN:
            return QString("isin");
        case OB_Wertpapier:
            return QString("wertpapier");
        case OB_Typ:
            return QString("typ");
        case OB_Broker:
            return QString("broker");
        default:
            return QString("datum");
        }
    };
    const bool textSpalte = spalte != vorher;
    // A text sort starts from the rows by date, newest first, or ascending by gain.
    const bool vorherAuf = textSpalte ? vorher != OB_Datum : aufsteigend;
    const QString dir = vorherAuf ? "ASC" : "DESC";
    const QString plain = QString("SELECT id, ifnull(%1, '') FROM orderbuch ORDER BY %2 %3, id %3")
                              .arg(name(spalte), name(vorher), dir);
    const auto sortierung = [](int c) {
        return c == OB_GV    ? OrderSortierung::Gewinn
               : c == OB_GVP ? OrderSortierung::Prozent
                             : OrderSortierung::Datum;
    };

    OrderModel m;
    m.setDatenbank([&b] { return &b.db; });
    m.fuellen(sortierung(vorher), vorherAuf ? Sortierrichtung::Aufsteigend : Sortierrichtung::Absteigend);
    QVector<qint64> alle;
    if (!textSpalte) {
        alle = ids(b.db, plain + ";");
    } else {
        m.sortByText(spalte, aufsteigend);
        // The grid's order: the shown texts, case ignored, equal texts as they stood.
        QVector<std::pair<qint64, QString>> zeilen;
        for (const Row& r : b.db.rows(plain + ";"))
            zeilen.append({r[0].toLongLong(), r[1].toString()});
        std::stable_sort(zeilen.begin(), zeilen.end(), [aufsteigend](const auto& x, const auto& y) {
            const int cmp = x.second.compare(y.second, Qt::CaseInsensitive);
            return aufsteigend ? cmp < 0 : cmp > 0;
        });
        for (const auto& z : zeilen)
            alle.append(z.first);
        QVERIFY(alle != ids(b.db, plain + ";")); // the sort changed the order
    }
    QCOMPARE(m.rowCount(), int(alle.size()));
    seitenVergleichen(m, [&](int p) {
        if (!textSpalte)
            return ids(b.db, plain + QString(" LIMIT %1 OFFSET %2;").arg(kSeite).arg(p * kSeite));
        return alle.mid(p * kSeite, kSeite);
    });
    if (QTest::currentTestFailed())
        return;
    const int r = int(alle.size()) / 3;
    QCOMPARE(m.text(r, OB_Wertpapier),
             b.db.value("SELECT ifnull(wertpapier, '') FROM orderbuch WHERE id = :ID;", {{":ID", m.rowId(r)}})
                 .toString());
    if (!textSpalte) {
        m.fuellen(sortierung(vorher), vorherAuf ? Sortierrichtung::Aufsteigend : Sortierrichtung::Absteigend);
        positionenVergleichen(m, alle);
    }
}

// Through the view: the jumps of the keyboard land on the rows the plain
// query has there, a copied cell is the booking's text, and a pasted text
// stays with its booking while its window is dropped and read again.
// A refill tells the view of rows added or taken away at the end and of
// changed cells, not of a reset: one model in one view, filled again with
// fewer, more and as many rows (the other order), shows after each fill the
// rows of its plain query, and the view counts the rows the model has.
void TestFensterModelle::neueFuellungenImSelbenGrid() {
    Buch b(false);
    auto* model = new BuchungModel; // the grid owns it
    BuchungModel& m = *model;
    m.setDatenbank([&b] { return &b.db; });
    Grid grid(QStringLiteral("StringGridVK"), model, 626);
    grid.resize(900, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const struct {
        const char* konto;
        const char* jahr;
        bool auf;
    } fuellungen[] = {{"", "", false}, {"Bank A", "", false},     {"Bank A", "", true}, {"", "2024", false},
                      {"", "", true},  {"Bank B", "2023", false}, {"", "", false}};
    for (const auto& f : fuellungen) {
        const QString konto = QString::fromUtf8(f.konto), jahr = QString::fromUtf8(f.jahr);
        QStringList wo;
        if (!konto.isEmpty())
            wo << "kontoname = '" + konto + "'";
        if (!jahr.isEmpty())
            wo << "datum BETWEEN '" + jahr + "-01-01' AND '" + jahr + "-12-31'";
        const QString dir = f.auf ? "ASC" : "DESC";
        const QString plain = "SELECT id FROM konto" +
                              (wo.isEmpty() ? QString() : " WHERE " + wo.join(" AND ")) + " ORDER BY datum " +
                              dir + ", id " + dir;
        m.fuellen({konto, jahr}, f.auf ? Sortierrichtung::Aufsteigend : Sortierrichtung::Absteigend);
        // The view draws, and so reads, the first rows of this fill before the next one.
        QApplication::processEvents();
        const QString fall = QStringLiteral("%1 %2 %3").arg(konto, jahr, dir);
        QVERIFY2(m.rowCount() == ids(b.db, plain + ";").size(), qPrintable(fall));
        QVERIFY2(grid.verticalHeader()->count() == m.rowCount(), qPrintable(fall));
        seitenVergleichen(m, [&](int p) {
            return ids(b.db, plain + QString(" LIMIT %1 OFFSET %2;").arg(kSeite).arg(p * kSeite));
        });
        if (QTest::currentTestFailed())
            return;
    }
}

void TestFensterModelle::tastaturKopierenEinfuegen() {
    Buch b(false);
    auto* m = new BuchungModel;
    m->setDatenbank([&b] { return &b.db; });
    Grid grid(QStringLiteral("StringGridVK"), m, 626);
    grid.resize(900, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    m->fuellen({}, Sortierrichtung::Absteigend);
    grid.applyHeight(1.0);
    const QVector<qint64> alle = ids(b.db, "SELECT id FROM konto ORDER BY datum DESC, id DESC;");
    QCOMPARE(m->rowCount(), int(alle.size()));
    // Entering drew one window, not the book.
    QVERIFY(m->seitenGehalten() <= 1);
    grid.selectGridRow(0);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid.selectedRow(), int(alle.size()) - 1);
    QCOMPARE(grid.selectedId(), alle.last());
    QTest::keyClick(&grid, Qt::Key_PageUp);
    const int oben = grid.selectedRow();
    QVERIFY(oben < int(alle.size()) - 1);
    QCOMPARE(grid.selectedId(), alle[oben]);

    grid.setCurrentIndex(m->index(oben, VK_Wertpapier));
    grid.copyCurrentCell();
    QCOMPARE(QApplication::clipboard()->text(),
             b.db.value("SELECT ifnull(wertpapier, '') FROM konto WHERE id = :ID;", {{":ID", alle[oben]}})
                 .toString());
    QApplication::clipboard()->setText("eingefügt");
    grid.pasteIntoCurrentCell();
    // Every other window is read, so the pasted row's window goes and comes back.
    for (int r = 0; r < m->rowCount(); r += FensterModel<Buchung>::kSeite)
        m->rowId(r);
    QCOMPARE(m->text(oben, VK_Wertpapier), QStringLiteral("eingefügt"));
    QCOMPARE(m->rowId(oben), alle[oben]);

    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid.selectedId(), alle.first());
    QTest::keyClick(&grid, Qt::Key_PageDown);
    QCOMPARE(grid.selectedId(), alle[grid.selectedRow()]);
    QVERIFY(grid.selectedRow() > 0);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestFensterModelle t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_fenstermodelle.moc"
