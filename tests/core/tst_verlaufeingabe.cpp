// The history as input: a book may come from someone else or have been
// edited with another SQLite tool, so every stored entry is checked before
// undo or redo gives it to SQLite, and what the book says is shown as a
// clean line.
#include "accounts/Buchung.h"
#include "accounts/Buchungen.h"
#include "common/Clock.h"
#include "db/Passwort.h"
#include "depot/Kauf.h"
#include "historie/HistorieTabellen.h"
#include "TestDb.h"
#include "undo/Aenderung.h"
#include "undo/Rueckgaengig.h"
#include "undo/Verdichtung.h"
#include "undo/Verlauf.h"
#include "undo/VerlaufLeeren.h"
#include "UndoLauf.h"

#include "undo/SqliteSitzung.h"
#include <QRandomGenerator>
#include <QTest>
#include <sys/resource.h>
#include <zstd.h>

using namespace ww;
using namespace ww::test;

namespace {

const QDateTime kZeit(QDate(2024, 3, 5), QTime(10, 30));

// A changeset written by hand, byte for byte in the session extension's format.
QByteArray laenge(qsizetype n) {
    QByteArray out;
    do {
        out.prepend(char((n & 0x7f) | (out.isEmpty() ? 0 : 0x80)));
        n >>= 7;
    } while (n > 0);
    return out;
}
QByteArray kopf(const char* tabelle, QByteArray schluessel) {
    return 'T' + laenge(schluessel.size()) + schluessel + QByteArray(tabelle) + '\0';
}
QByteArray zahl(qint64 v) {
    QByteArray out(1, '\1');
    for (int shift = 56; shift >= 0; shift -= 8)
        out += char((quint64(v) >> shift) & 0xff);
    return out;
}
QByteArray text(const QByteArray& t) {
    return '\3' + laenge(t.size()) + t;
}
const QByteArray kOffen(1, '\0'); // undefined
const QByteArray kNull(1, '\5');
QByteArray einfuegen(const QByteArray& neu) {
    return char(SQLITE_INSERT) + QByteArray(1, '\0') + neu;
}
QByteArray loeschen(const QByteArray& alt) {
    return char(SQLITE_DELETE) + QByteArray(1, '\0') + alt;
}
QByteArray aendern(const QByteArray& alt, const QByteArray& neu) {
    return char(SQLITE_UPDATE) + QByteArray(1, '\0') + alt + neu;
}

// konto: id, datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz
const QByteArray kKonto = kopf("konto", QByteArray("\1\0\0\0\0\0\0\0\0", 9));
QByteArray kontoZeile(const QByteArray& id, const QByteArray& notiz = text("Notiz")) {
    return id + text("2024-02-01") + text("Zinsen") + text("Comdirect") + zahl(3) + zahl(0) + kNull + kNull +
           notiz;
}
// version: id, tabellenversion, passwort, gschwelle_div, farbschema, locked
const QByteArray kVersion = kopf("version", QByteArray("\1\0\0\0\0\0", 6));
QByteArray versionZeile(const QByteArray& tabellenversion, const QByteArray& passwort) {
    return zahl(1) + tabellenversion + passwort + zahl(0) + text("Standard") + zahl(0);
}

// A small book: brokers, securities, a position with its price history and
// a booking, with a recorded change of its own.
struct Buch {
    TestDb t;
    Buch() {
        Clock::set(kZeit);
        historieAnlegen(*t.db);
        buchAnlegen(*t.db);
        positionAnlegen(*t.db, {.isin = QStringLiteral("DE000BASF111"),
                                .wertpapier = QStringLiteral("BASF SE"),
                                .stueck = 10,
                                .kaufpreis = 400,
                                .aktuellerkurs = 45});
        t.db->exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000BASF111', "
                                  "'2024-03-01', 44.5);"));
        buchungNeuErfassen(*t.db, buchung(QStringLiteral("Einzahlung"), 1000, QStringLiteral("Notiz")));
    }
    ~Buch() { Clock::set({}); }
    Database& db() { return *t.db; }

    // The fuzz target's booking: the same record shapes as its seeds.
    static Buchung buchung(const QString& art, double betrag, const QString& notiz) {
        return fuzz::undoBuchung(art, betrag, notiz);
    }

    // A history entry as another hand may have stored it: the newest change
    // to undo, or with wiederholen the oldest to redo.
    qint64 eintragen(const QVariant& changeset, bool wiederholen = false,
                     const QString& beschreibung = QStringLiteral("Kurs BASF SE")) {
        verlaufAnlegen(db());
        db().exec(
            QStringLiteral("INSERT INTO aenderung (zeit, beschreibung, zeilen, changeset, rueckgaengig) "
                           "VALUES ('2024-03-05 10:30:00.000', :B, 1, :C, :R);"),
            {{":B", beschreibung}, {":C", changeset}, {":R", wiederholen ? 1 : 0}});
        return db().lastInsertId();
    }
    UndoErgebnis schritt(bool wiederholen) {
        return wiederholen ? ww::wiederholen(db()) : rueckgaengigMachen(db());
    }
    QByteArray datei() { return readAll(t.path); }
};

// The recorder's own record of a booking, as the history stores it.
QByteArray aufgezeichnet(Buch& b) {
    {
        Aenderung a(b.db(), QStringLiteral("Neue Buchung"));
        buchungEinfuegen(b.db(), Buch::buchung(QStringLiteral("Zinsen"), 3, QStringLiteral("x")));
        a.commit();
    }
    const QByteArray record =
        b.db()
            .value(QStringLiteral("SELECT changeset FROM aenderung ORDER BY id DESC LIMIT 1;"))
            .toByteArray();
    b.db().exec(QStringLiteral("DELETE FROM aenderung WHERE id = (SELECT max(id) FROM aenderung);"));
    b.db().exec(QStringLiteral("DELETE FROM konto WHERE notiz = 'x';"));
    return record;
}

// A zstd frame of n zero bytes, made in pieces: no buffer of its size is needed.
QByteArray nullRahmen(qint64 n) {
    ZSTD_CCtx* ctx = ZSTD_createCCtx();
    ZSTD_CCtx_setPledgedSrcSize(ctx, quint64(n));
    const QByteArray stueck(1 << 20, '\0');
    QByteArray out;
    QByteArray puffer(qsizetype(ZSTD_CStreamOutSize()), Qt::Uninitialized);
    for (qint64 rest = n;;) {
        const qint64 jetzt = qMin<qint64>(rest, stueck.size());
        rest -= jetzt;
        ZSTD_inBuffer in{stueck.constData(), std::size_t(jetzt), 0};
        const ZSTD_EndDirective art = rest == 0 ? ZSTD_e_end : ZSTD_e_continue;
        std::size_t offen = 0;
        do {
            ZSTD_outBuffer o{puffer.data(), std::size_t(puffer.size()), 0};
            offen = ZSTD_compressStream2(ctx, &o, &in, art);
            out.append(puffer.constData(), qsizetype(o.pos));
        } while (art == ZSTD_e_end ? offen != 0 : in.pos < in.size);
        if (rest == 0)
            break;
    }
    ZSTD_freeCCtx(ctx);
    return out;
}

long spitzeKb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

bool ohneSteuerzeichen(const QString& s) {
    for (QChar c : s)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    return true;
}

} // namespace

class TstVerlaufEingabe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void beschaedigterEintragAendertNichts_data();
    void beschaedigterEintragAendertNichts();
    void versionBleibt_data();
    void versionBleibt();
    void zuGrosserEintrag_data();
    void zuGrosserEintrag();
    void schrittBegrenzt();
    void zuGrosseAenderungLeertVerlauf();
    void vollerDatentraeger();
    void beschreibungOhneSteuerzeichen();
    void leerenEntferntAlteWerte();
    void leerenNurLesenVerweigert();
};

void TstVerlaufEingabe::beschaedigterEintragAendertNichts_data() {
    QTest::addColumn<QVariant>("eintrag");
    QTest::addColumn<bool>("wiederholen");
    const QByteArray kurs = kopf("kurshistorie", QByteArray("\1\0\0\0", 4));
    QRandomGenerator zufall(20240305);
    QByteArray zufallsBytes(300, Qt::Uninitialized);
    for (char& c : zufallsBytes)
        c = char(zufall.bounded(256));
    QByteArray ohneGroesse;
    {
        ZSTD_CCtx* ctx = ZSTD_createCCtx();
        ZSTD_CCtx_setParameter(ctx, ZSTD_c_contentSizeFlag, 0);
        const QByteArray inhalt = kKonto + einfuegen(kontoZeile(zahl(500)));
        QByteArray out(1000, Qt::Uninitialized);
        ZSTD_outBuffer o{out.data(), std::size_t(out.size()), 0};
        ZSTD_inBuffer in{inhalt.constData(), std::size_t(inhalt.size()), 0};
        ZSTD_compressStream2(ctx, &o, &in, ZSTD_e_end);
        ohneGroesse = out.left(qsizetype(o.pos));
        ZSTD_freeCCtx(ctx);
    }
    Buch buch;
    const QByteArray echt = aufgezeichnet(buch);
    const QList<std::pair<const char*, QVariant>> faelle = {
        {"aufgezeichnet, abgeschnitten", echt.chopped(5)},
        {"aufgezeichnet, doppelt so lang", echt + echt.mid(1)},
        // The one SQLite 3.40 dereferences NULL on (every Ctrl+Z crashed the window).
        {"update ohne schlüssel",
         kurs + aendern(kOffen + kOffen + kOffen + zahl(44), kOffen + kOffen + kOffen + zahl(50))},
        {"update ohne schlüssel in version",
         kVersion + aendern(kOffen + kOffen + kOffen + kOffen + text("Standard") + kOffen,
                            kOffen + kOffen + kOffen + kOffen + text("Dunkel") + kOffen)},
        {"löschen ohne schlüssel", kKonto + loeschen(kontoZeile(kOffen))},
        {"einfügen ohne schlüssel", kKonto + einfuegen(kontoZeile(kOffen))},
        {"schlüssel null", kKonto + einfuegen(kontoZeile(kNull))},
        {"einfügen ohne einen wert", kKonto + einfuegen(kontoZeile(zahl(500), kOffen))},
        {"update setzt den schlüssel", kKonto + aendern(zahl(1) + QByteArray(7, '\0') + text("a"),
                                                        zahl(2) + QByteArray(7, '\0') + text("b"))},
        {"update ändert nichts", kKonto + aendern(zahl(1) + QByteArray(8, '\0'), QByteArray(9, '\0'))},
        {"update alt ohne neu",
         kKonto + aendern(zahl(1) + QByteArray(7, '\0') + text("a"), QByteArray(9, '\0'))},
        {"update eines ausgelassenen werts",
         kopf("depot", QByteArray(1, '\1') + QByteArray(21, '\0')) +
             aendern(zahl(1) + QByteArray(9, '\0') + zahl(1) + QByteArray(11, '\0'),
                     QByteArray(10, '\0') + zahl(2) + QByteArray(11, '\0'))},
        {"zufall", zufallsBytes},
        {"zufall mit tabellenkopf", kKonto + zufallsBytes},
        {"unbekannte tabelle", kopf("gibtsnicht", QByteArray("\1\0", 2)) + einfuegen(zahl(1) + zahl(2))},
        {"der verlauf selbst",
         kopf("aenderung", QByteArray("\1\0\0\0\0\0", 6)) +
             einfuegen(zahl(99) + text("2024") + text("x") + zahl(1) + kNull + zahl(0))},
        {"nicht aufgezeichnete tabelle",
         kopf("performance", QByteArray("\1\0\0\0\0", 5)) +
             einfuegen(zahl(999) + text("2031-01-01") + zahl(0) + zahl(0) + zahl(0))},
        {"null spalten", kopf("konto", {}) + einfuegen({})},
        {"spaltenzahl falsch",
         kopf("konto", QByteArray("\1\0\0\0\0\0\0\0", 8)) + einfuegen(zahl(500) + QByteArray(7, '\5'))},
        {"schlüssel falsch markiert",
         kopf("konto", QByteArray("\0\1\0\0\0\0\0\0\0", 9)) + einfuegen(kontoZeile(zahl(500)))},
        {"unbekannter werttyp", kKonto + einfuegen(kontoZeile(zahl(500), QByteArray("\7", 1)))},
        {"text länger als der eintrag", kKonto + einfuegen(kontoZeile(zahl(500), QByteArray("\3\x7f", 2)))},
        {"zeile vor dem tabellenkopf", einfuegen(kontoZeile(zahl(500))) + kKonto},
        {"nur tabellenkopf", kKonto},
        {"gepackt ohne größe", ohneGroesse},
        {"leer", QByteArray("")},
        {"null", QVariant()},
        {"text statt blob", QString::fromLatin1(kKonto + einfuegen(kontoZeile(zahl(500))))},
    };
    for (const auto& [name, eintrag] : faelle)
        for (bool wiederholen : {false, true})
            QTest::addRow("%s, %s", name, wiederholen ? "wiederholen" : "rückgängig")
                << eintrag << wiederholen;
}

// A damaged entry is named as such, in either direction, and the book stays
// byte for byte as it was; the entry keeps its state.
void TstVerlaufEingabe::beschaedigterEintragAendertNichts() {
    QFETCH(QVariant, eintrag);
    QFETCH(bool, wiederholen);
    Buch b;
    const qint64 id = b.eintragen(eintrag, wiederholen);
    const QByteArray datei = b.datei();
    const UndoErgebnis e = b.schritt(wiederholen);
    QCOMPARE(e.status, UndoStatus::Beschaedigt);
    QCOMPARE(undoMeldung(e),
             QStringLiteral("„Kurs BASF SE“ kann nicht %1 werden: Der Eintrag im Änderungsverlauf ist "
                            "beschädigt oder stammt nicht von diesem Programm. Das Buch bleibt unverändert.")
                 .arg(wiederholen ? QStringLiteral("wiederholt") : QStringLiteral("rückgängig gemacht")));
    QCOMPARE(b.datei(), datei);
    QCOMPARE(b.db()
                 .value(QStringLiteral("SELECT rueckgaengig FROM aenderung WHERE id = :ID;"), {{":ID", id}})
                 .toInt(),
             wiederholen ? 1 : 0);
}

void TstVerlaufEingabe::versionBleibt_data() {
    QTest::addColumn<QByteArray>("eintrag");
    const QByteArray fremd = text(passwortDigest(QStringLiteral("fremd")).toLatin1());
    const QByteArray version = text(kSchemaVersion.toLatin1());
    QTest::newRow("fremdes passwort")
        << kVersion + aendern(zahl(1) + kOffen + fremd + kOffen + kOffen + kOffen,
                              kOffen + kOffen + text("x") + kOffen + kOffen + kOffen);
    QTest::newRow("passwort entfernt")
        << kVersion + aendern(zahl(1) + kOffen + kNull + kOffen + kOffen + kOffen,
                              kOffen + kOffen + text("x") + kOffen + kOffen + kOffen);
    QTest::newRow("neuere version") << kVersion +
                                           aendern(zahl(1) + text("9.9") + kOffen + kOffen + kOffen + kOffen,
                                                   kOffen + version + kOffen + kOffen + kOffen + kOffen);
    QTest::newRow("sperre") << kVersion + aendern(zahl(1) + kOffen + kOffen + kOffen + kOffen + zahl(1),
                                                  kOffen + kOffen + kOffen + kOffen + kOffen + zahl(0));
    // Undone, an insert deletes the row; a delete inserts a second one.
    QTest::newRow("zeile gelöscht") << kVersion + einfuegen(versionZeile(version, fremd));
    QTest::newRow("zweite zeile") << kVersion + loeschen(zahl(2) + version + fremd + zahl(0) +
                                                         text("Standard") + zahl(0));
}

// A received book with one crafted entry named like an ordinary change: the
// owner sets a password of their own and undoes once. The entry is refused
// as damaged; the owner's password, the book's version and lock stay.
void TstVerlaufEingabe::versionBleibt() {
    QFETCH(QByteArray, eintrag);
    Buch b;
    b.eintragen(eintrag);
    QCOMPARE(passwortAendern(b.db(), QStringLiteral("meins"), QStringLiteral("meins")),
             PasswortAenderung::Erstellt);
    const QString version = rowText(b.db(), QStringLiteral("SELECT * FROM version;"));
    const QByteArray datei = b.datei();
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Beschaedigt);
    QCOMPARE(b.datei(), datei);
    QCOMPARE(rowText(b.db(), QStringLiteral("SELECT group_concat(id) FROM version;")), QStringLiteral("1"));
    QCOMPARE(rowText(b.db(), QStringLiteral("SELECT * FROM version;")), version);
    QVERIFY(passwortRichtig(b.db(), QStringLiteral("meins")));
    QVERIFY(!passwortRichtig(b.db(), QStringLiteral("fremd")));
}

void TstVerlaufEingabe::zuGrosserEintrag_data() {
    QTest::addColumn<QByteArray>("eintrag");
    QTest::addColumn<int>("hoechstensMehrMb"); // how much more memory the refusal may take
    // A well-formed insert of a row beyond the bound, packed to a few kilobytes.
    const QByteArray gross =
        kKonto + einfuegen(kontoZeile(zahl(500), text(QByteArray(kVerlaufMaxBytes, 'x'))));
    QTest::newRow("gepackt über der grenze") << verdichten(gross) << 1000;
    QTest::newRow("ungepackt über der grenze") << gross << 1000;
    // A frame of 990 MB of zeros: refused from its header, never unpacked.
    QTest::newRow("990 MB nullen") << nullRahmen(990LL * 1024 * 1024) << 100;
}

// No entry is unpacked beyond the history's bound: it is refused, the book
// stays as it was, and the memory for it is never taken.
void TstVerlaufEingabe::zuGrosserEintrag() {
    QFETCH(QByteArray, eintrag);
    QFETCH(int, hoechstensMehrMb);
    Buch b;
    b.eintragen(eintrag, true);
    const QByteArray datei = b.datei();
    const long vorher = spitzeKb();
    const UndoErgebnis e = wiederholen(b.db());
    QVERIFY2(spitzeKb() - vorher < hoechstensMehrMb * 1024L,
             qPrintable(QString::number(spitzeKb() - vorher)));
    QCOMPARE(e.status, UndoStatus::ZuGross);
    QCOMPARE(undoMeldung(e), QStringLiteral("„Kurs BASF SE“ kann nicht wiederholt werden: Der Eintrag im "
                                            "Änderungsverlauf ist größer als 64 MB, die Grenze des "
                                            "Änderungsverlaufs. Das Buch bleibt unverändert."));
    QCOMPARE(b.datei(), datei);
}

// Three deletions of a 22 MB booking: each alone can be undone, all three in
// one step would restore 66 MB and are refused together.
void TstVerlaufEingabe::schrittBegrenzt() {
    Buch b;
    b.db().exec(QStringLiteral("PRAGMA synchronous = OFF;"));
    const QByteArray notiz = text(QByteArray(22 * 1024 * 1024, 'n'));
    qint64 aelteste = 0;
    for (int i = 0; i < 3; ++i) {
        const qint64 id = b.eintragen(verdichten(kKonto + loeschen(kontoZeile(zahl(900 + i), notiz))), false,
                                      QStringLiteral("Buchung löschen %1").arg(i));
        aelteste = aelteste ? aelteste : id;
    }
    const QByteArray datei = b.datei();
    const UndoErgebnis e = bisHierherRueckgaengig(b.db(), aelteste);
    QCOMPARE(e.status, UndoStatus::ZuGross);
    QCOMPARE(undoMeldung(e),
             QStringLiteral("„Buchung löschen 0“ kann nicht zusammen mit den späteren Änderungen "
                            "rückgängig gemacht werden: Zusammen sind sie größer als 64 MB, die "
                            "Grenze des Änderungsverlaufs. Bitte in kleineren Schritten rückgängig "
                            "machen. Das Buch bleibt unverändert."));
    QCOMPARE(b.datei(), datei);
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(b.db().value(QStringLiteral("SELECT length(notiz) FROM konto WHERE id = 902;")).toLongLong(),
             22LL * 1024 * 1024);
}

// A change whose record would be beyond the bound could never be undone,
// nor anything before it: it clears the history and is not recorded.
void TstVerlaufEingabe::zuGrosseAenderungLeertVerlauf() {
    Buch b;
    b.db().exec(QStringLiteral("PRAGMA synchronous = OFF;"));
    QCOMPARE(aenderungen(b.db()).size(), 1);
    {
        Aenderung a(b.db(), QStringLiteral("Riesig"));
        buchungEinfuegen(b.db(), Buch::buchung(QStringLiteral("Zinsen"), 1, QString(kVerlaufMaxBytes, u'r')));
        a.commit();
    }
    QCOMPARE(aenderungen(b.db()).size(), 0);
    QCOMPARE(rueckgaengigText(b.db()), std::nullopt);
    QCOMPARE(b.db().value(QStringLiteral("SELECT count(*) FROM konto;")).toInt(), 2);
}

// A full disk while the change is applied: the German sentence for it, no
// English words of SQLite's inside.
void TstVerlaufEingabe::vollerDatentraeger() {
    Buch b;
    b.eintragen(kKonto + loeschen(kontoZeile(zahl(900), text(QByteArray(200000, 'v')))));
    const qint64 seiten = b.db().value(QStringLiteral("PRAGMA page_count;")).toLongLong();
    b.db().exec(QStringLiteral("PRAGMA max_page_count = %1;").arg(seiten));
    const QByteArray datei = b.datei();
    const UndoErgebnis e = rueckgaengigMachen(b.db());
    QCOMPARE(e.status, UndoStatus::Fehlgeschlagen);
    QCOMPARE(undoMeldung(e),
             QStringLiteral("„Kurs BASF SE“ konnte nicht rückgängig gemacht werden. Der "
                            "Datenträger ist voll, die Änderung wurde nicht gespeichert. Das Buch "
                            "bleibt unverändert."));
    QCOMPARE(b.datei(), datei);
}

// A description with escape sequences, line breaks and direction marks
// reaches no reader as it is stored.
void TstVerlaufEingabe::beschreibungOhneSteuerzeichen() {
    Buch b;
    const QString roh =
        QStringLiteral("Kurs \x1b]0;gehackt\x07 BASF\r\nSE\x1b[2J\u202e\t") + QString(1000, u'x');
    b.eintragen(QByteArray(""), false, roh);
    const QString liste = aenderungen(b.db()).first().beschreibung;
    const QString menu = rueckgaengigText(b.db()).value();
    const QString meldung = undoMeldung(rueckgaengigMachen(b.db()));
    for (const QString& s : {liste, menu, meldung})
        QVERIFY2(ohneSteuerzeichen(s), qPrintable(s.toUtf8().toPercentEncoding(" „“:;.,")));
    QVERIFY2(liste.startsWith(QStringLiteral("Kurs ]0;gehackt BASF SE [2J xxx")), qPrintable(liste));
    QCOMPARE(liste.size(), kBeschreibungMaxZeichen);
    QVERIFY(liste.endsWith(u'…'));
    QCOMPARE(menu, QStringLiteral("Rückgängig: ") + liste);
}

// The values of an undone buy stay in the file until the history is
// cleared: then neither the history nor the file's free space holds them.
void TstVerlaufEingabe::leerenEntferntAlteWerte() {
    Buch b;
    Kauf k;
    k.datum = kZeit;
    k.broker = QStringLiteral("Comdirect");
    k.wertpapier = QStringLiteral("Allianz SE");
    k.isin = QStringLiteral("DE0008404005");
    k.typ = QStringLiteral("Aktie");
    k.stueck = 3;
    k.kurs = 250;
    k.preis = kaufPreis(3, 250, k.typ);
    QCOMPARE(DepotKaufBuchen(b.db(), k).fehler, Eingabefehler::Keiner);
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QVERIFY(b.datei().contains("Allianz SE"));
    const QString konto = tabellenText(b.db(), QStringLiteral("konto"));
    const int sicher = b.db().value(QStringLiteral("PRAGMA secure_delete;")).toInt();

    const LeerenErgebnis e = verlaufLeeren(b.db());
    QCOMPARE(e.status, LeerenStatus::Erledigt);
    QCOMPARE(e.anzahl, 2);
    QVERIFY(leerenMeldung(e).isEmpty());
    QVERIFY(!b.datei().contains("Allianz SE"));
    QVERIFY(!b.datei().contains("DE0008404005"));
    QCOMPARE(aenderungen(b.db()).size(), 0);
    QCOMPARE(rueckgaengigText(b.db()), std::nullopt);
    QCOMPARE(wiederholenText(b.db()), std::nullopt);
    QCOMPARE(tabellenText(b.db(), QStringLiteral("konto")), konto);
    QCOMPARE(b.db().value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    QCOMPARE(b.db().value(QStringLiteral("PRAGMA secure_delete;")).toInt(), sicher);
    // The book records on as before.
    buchungNeuErfassen(b.db(), Buch::buchung(QStringLiteral("Zinsen"), 1, QStringLiteral("neu")));
    QCOMPARE(rueckgaengigText(b.db()), std::optional<QString>(QStringLiteral("Rückgängig: Neue Buchung")));
}

void TstVerlaufEingabe::leerenNurLesenVerweigert() {
    Buch b;
    b.t.db.reset();
    const QByteArray datei = readAll(b.t.path);
    Database lesen(b.t.path, Database::OpenMode::ReadOnly);
    lesen.nurLesenSetzen();
    const LeerenErgebnis e = verlaufLeeren(lesen);
    QCOMPARE(e.status, LeerenStatus::NurLesen);
    QVERIFY(!leerenMeldung(e).isEmpty());
    QCOMPARE(aenderungen(lesen).size(), 1);
    QCOMPARE(readAll(b.t.path), datei);
}

QTEST_GUILESS_MAIN(TstVerlaufEingabe)
#include "tst_verlaufeingabe.moc"
