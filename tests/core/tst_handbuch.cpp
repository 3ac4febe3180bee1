// The manual pages, --help and the bash completion, as the programs print them.
#include "CliLauf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using ww::test::Lauf;

namespace {

Lauf cli(const QString& dir, const QStringList& args) {
    return ww::test::cliLaufen(QStringLiteral(WW_CLI), dir, args);
}

// The commands "wertwacht-cli --help" lists under "Befehle:".
QStringList befehleAusHilfe() {
    // No command given here needs a book, so the general temp folder will do as working folder.
    const Lauf hilfe = cli(QDir::tempPath(), {"--help"});
    // Exactly two spaces, then lower-case letters up to a space or the line's end: "  export ART"
    // gives "export", while deeper indented text and lines starting with "--" do not match. The
    // multiline option lets ^ and $ match at each line.
    static const QRegularExpression zeile(QStringLiteral("^  ([a-z]+)( |$)"),
                                          QRegularExpression::MultilineOption);
    // Everything after the first heading. Without the heading this is empty and so is the list,
    // and a loop over it would check nothing; callers therefore need a check of their own that a
    // known command is in it.
    const QString befehle = hilfe.out.section(QStringLiteral("Befehle:\n"), 1);
    QStringList namen;
    for (const QRegularExpressionMatch& m : zeile.globalMatch(befehle))
        namen << m.captured(1);
    // The names keep the order in which the help lists them.
    return namen;
}

// The options named in a command's synopsis ("Aufruf: wertwacht-cli export ART DATEI [--db DATEI] …").
QStringList optionenVon(const QString& befehl) {
    const QString hilfe = cli(QDir::tempPath(), {befehl, "--help"}).out;
    // Only a name directly after an opening bracket counts, so "[--db DATEI]" gives "--db" and
    // leaves the value's name out.
    static const QRegularExpression option(QStringLiteral("\\[(--[a-z-]+)"));
    QStringList namen;
    // Section 0 is the first line, the synopsis; brackets further down in the descriptions are not
    // read.
    for (const QRegularExpressionMatch& m : option.globalMatch(hilfe.section(u'\n', 0, 0)))
        namen << m.captured(1);
    return namen;
}

// man renders the page as lintian has it rendered: no warning may show.
QString gerendert(const QString& seite, QString* warnungen) {
    // The folder goes with its page when the function returns, so man must have ended by then.
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("seite.1"));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("page not written");
    f.write(seite.toUtf8());
    // Closing flushes the page to disk before man, a separate process, opens it.
    f.close();
    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed width and locale keep the line breaks and the language independent of the caller's
    // terminal. The tests search for phrases of several words, which a line break in between would
    // hide.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    man.setProcessEnvironment(env);
    // With -Z man stops before the output device and hands over groff's intermediate output, which
    // grotty turns into text below. -l takes the argument as a file and not as the name of an
    // installed page.
    man.start(QStringLiteral("man"), {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", datei});
    if (!man.waitForFinished(30000))
        qFatal("man did not end");
    QProcess grotty;
    // The three switches leave out colour escapes, overstruck bold and underlining, so the result
    // is plain text in which a phrase can be found as written.
    grotty.start(QStringLiteral("grotty"), {"-c", "-b", "-u"});
    grotty.write(man.readAllStandardOutput());
    // The end of input is what lets grotty finish; without it the wait below would run into its
    // limit.
    grotty.closeWriteChannel();
    if (!grotty.waitForFinished(30000))
        qFatal("grotty did not end");
    *warnungen =
        QString::fromUtf8(man.readAllStandardError()) + QString::fromUtf8(grotty.readAllStandardError());
    return QString::fromUtf8(grotty.readAllStandardOutput());
}

// What bash offers for the line (a trailing space starts a new word), sorted.
QStringList angeboten(const QString& skript, const QString& dir, const QString& zeile) {
    // Empty parts are kept on purpose: "wertwacht-cli export " becomes three words, the last one
    // empty, and COMP_CWORD is 2, the word to be completed. "wertwacht-cli ex" gives two words and
    // COMP_CWORD 1.
    QStringList woerter = zeile.split(u' ');
    // Each word is quoted so that the empty one survives as an array element in bash. A word must
    // therefore not contain a single quote.
    QString words;
    for (const QString& w : woerter)
        words += u'\'' + w + QStringLiteral("' ");
    QProcess bash;
    bash.setWorkingDirectory(dir);
    // Stands in for an interactive shell: it loads the script, sets the variables bash would set
    // on Tab, calls the completion function directly and prints what it left in COMPREPLY, one
    // offer a line.
    bash.start(QStringLiteral("bash"),
               {"-c", QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _wertwacht_cli; "
                                     "printf '%s\\n' \"${COMPREPLY[@]}\"")
                          .arg(skript, words)
                          .arg(woerter.size() - 1)});
    if (!bash.waitForFinished(30000))
        qFatal("bash did not end");
    // With no offers printf still prints one blank line; skipping empty parts turns that into an
    // empty list.
    QStringList r = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.sort();
    return r;
}

} // namespace

// Runs the built programs and holds their texts against each other. The commands and options found
// in --help decide what the manual page, the command help and the completion have to cover, so a
// new command is checked without a change here.
class TestHandbuch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cliPageDescribesEveryCommandOptionAndFile();
    void commandHelpDescribesItsOptions();
    void guiAnswersHelpWithoutWindow();
    void completionOffers_data();
    void completionOffers();
    void completedKindsAreThoseTheCommandsTake();
};

// Looks into the page twice: in its source for the tagged paragraphs, where the markup shows that
// a name has an entry of its own, then in the rendered text for warnings and for the wording a
// reader sees.
void TestHandbuch::cliPageDescribesEveryCommandOptionAndFile() {
    const Lauf seite = cli(QDir::tempPath(), {"--man"});
    QCOMPARE(seite.code, 0);
    const QStringList befehle = befehleAusHilfe();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    QVERIFY(befehle.contains("rueckgaengig"));
    // Each command, option and exit code has its own tagged paragraph.
    for (const QString& b : befehle) {
        QVERIFY2(seite.out.contains(QStringLiteral(".TP\n\\fB%1\\fR").arg(b)), qPrintable(b));
        // The page writes hyphens of options as \-, so "--db" is looked up as "\-\-db".
        for (const QString& o : optionenVon(b)) {
            const QString tag =
                QStringLiteral(".TP\n\\fB%1\\fR").arg(QString(o).replace(u'-', QStringLiteral("\\-")));
            QVERIFY2(seite.out.contains(tag), qPrintable(b + u' ' + o));
        }
    }
    // The line break after the number keeps the tag to the bare code.
    for (int code = 0; code <= 4; ++code)
        QVERIFY2(seite.out.contains(QStringLiteral(".TP\n\\fB%1\\fR\n").arg(code)),
                 qPrintable(QString::number(code)));

    QString warnungen;
    const QString text = gerendert(seite.out, &warnungen);
    QVERIFY2(warnungen.isEmpty(), qPrintable(warnungen));
    QVERIFY2(text.contains(QStringLiteral("wertwacht-cli - die Depotverwaltung")), qPrintable(text));
    for (const char* wort : {"ww.ini", "DB_aktiv", "[Internet]", "BackupDB/", "SicherungDB/", "Sperrdatei",
                             "EXIT-STATUS", "--passwort-datei DATEI", "wertwacht-cli export depot - --db"})
        QVERIFY2(text.contains(QLatin1String(wort)), wort);
}

void TestHandbuch::commandHelpDescribesItsOptions() {
    for (const QString& b : befehleAusHilfe()) {
        const Lauf hilfe = cli(QDir::tempPath(), {b, "--help"});
        QCOMPARE(hilfe.code, 0);
        // The leading line break in the separator demands the heading on a line of its own.
        // Without the heading the part is empty and the first option fails the match.
        const QString optionenTeil = hilfe.out.section(QStringLiteral("\nOptionen:\n"), 1);
        for (const QString& o : optionenVon(b)) {
            // The option on its own line, its description indented below.
            const QRegularExpression beschrieben(
                QStringLiteral("^  %1( [A-Z]+)?\n      \\S").arg(QRegularExpression::escape(o)),
                QRegularExpression::MultilineOption);
            QVERIFY2(beschrieben.match(optionenTeil).hasMatch(),
                     qPrintable(b + u' ' + o + u'\n' + hilfe.out));
        }
    }
}

// Both calls run in an empty folder of their own, so anything the program left behind there after
// --help would show.
void TestHandbuch::guiAnswersHelpWithoutWindow() {
    QTemporaryDir dir;
    const Lauf hilfe = ww::test::cliLaufen(QStringLiteral(WW_APP), dir.path(), {"--help"});
    QCOMPARE(hilfe.code, 0);
    QVERIFY2(hilfe.out.startsWith(QStringLiteral("Aufruf: wertwacht")), qPrintable(hilfe.out));
    QVERIFY(hilfe.out.contains(QStringLiteral("ww.ini")));
    // Nothing was opened or created in the working folder.
    QVERIFY(QDir(dir.path()).isEmpty());

    const Lauf seite = ww::test::cliLaufen(QStringLiteral(WW_APP), dir.path(), {"--man"});
    QCOMPARE(seite.code, 0);
    QString warnungen;
    const QString text = gerendert(seite.out, &warnungen);
    QVERIFY2(warnungen.isEmpty(), qPrintable(warnungen));
    for (const char* wort : {"wertwacht, wertwacht-start - Depotverwaltung", "WERTWACHT_HOME", "BackupDB/",
                             "SicherungDB/", "--help", "wertwacht-cli(1)"})
        QVERIFY2(text.contains(QLatin1String(wort)), wort);
}

void TestHandbuch::completionOffers_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QStringList>("erwartet"); // "BEFEHLE": every command of --help and --help
    QTest::newRow("commands") << "wertwacht-cli " << QStringList{"BEFEHLE"};
    QTest::newRow("command begun") << "wertwacht-cli ex" << QStringList{"export"};
    QTest::newRow("export kinds") << "wertwacht-cli export "
                                  << QStringList{"depot", "konten", "orders", "wertpapiere"};
    QTest::newRow("import kinds") << "wertwacht-cli import k" << QStringList{"konten", "kurshistorie"};
    QTest::newRow("file after kind") << "wertwacht-cli export depot " << QStringList{"a.csv", "b.db"};
    // The value after --db must not be counted as an argument: "orders" remains the kind and "a"
    // begins the file name.
    QTest::newRow("option value skipped")
        << "wertwacht-cli import --db b.db orders a" << QStringList{"a.csv"};
    QTest::newRow("options") << "wertwacht-cli bewertung --"
                             << QStringList{"--csv", "--db", "--help", "--passwort-datei", "--rendite"};
    QTest::newRow("db file") << "wertwacht-cli pruefen --db b" << QStringList{"b.db"};
    QTest::newRow("password file") << "wertwacht-cli kurse --passwort-datei a" << QStringList{"a.csv"};
    // Options that take a number, and a command whose argument is a count, have nothing to offer,
    // not even file names.
    QTest::newRow("number") << "wertwacht-cli demo X --jahre " << QStringList{};
    QTest::newRow("count") << "wertwacht-cli rueckgaengig " << QStringList{};
    // Kind and file are both given already, so a third argument gets no offer.
    QTest::newRow("too many") << "wertwacht-cli export depot a.csv " << QStringList{};
    QTest::newRow("unknown command") << "wertwacht-cli gibtsnicht " << QStringList{};
}

void TestHandbuch::completionOffers() {
    QFETCH(QString, zeile);
    QFETCH(QStringList, erwartet);
    QTemporaryDir dir;
    const Lauf skript = cli(dir.path(), {"--bash-completion"});
    QCOMPARE(skript.code, 0);
    QFile f(dir.filePath("vervollstaendigung.bash"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(skript.out.toUtf8());
    f.close();
    // The script lies outside this folder; otherwise it would turn up among the offered file
    // names, where only a.csv and b.db are expected.
    const QString arbeit = dir.filePath("arbeit");
    QVERIFY(QDir().mkpath(arbeit));
    for (const char* name : {"a.csv", "b.db"}) {
        QFile leer(arbeit + u'/' + QLatin1String(name));
        QVERIFY(leer.open(QIODevice::WriteOnly));
    }
    // The placeholder is exchanged for the list the program prints now, so the row needs no upkeep
    // when a command is added.
    if (erwartet == QStringList{"BEFEHLE"})
        erwartet = befehleAusHilfe() << QStringLiteral("--help");
    // angeboten() returns its offers sorted, so the expected ones must be sorted too.
    erwartet.sort();
    QCOMPARE(angeboten(f.fileName(), arbeit, zeile), erwartet);
}

// Every kind the completion offers is one the command takes.
void TestHandbuch::completedKindsAreThoseTheCommandsTake() {
    QTemporaryDir dir;
    const Lauf skript = cli(dir.path(), {"--bash-completion"});
    QFile f(dir.filePath("vervollstaendigung.bash"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(skript.out.toUtf8());
    f.close();
    // Makes the Buch.db that the exports and imports below name with --db.
    QCOMPARE(cli(dir.path(), {"init", "Buch"}).code, 0);
    const QStringList export_ = angeboten(f.fileName(), dir.path(), "wertwacht-cli export ");
    // An empty offer would let the loop pass without a single export.
    QVERIFY(!export_.isEmpty());
    for (const QString& art : export_) {
        const Lauf lauf = cli(dir.path(), {"export", art, "-", "--db", "Buch.db"});
        QVERIFY2(lauf.code == 0, qPrintable(art + u' ' + lauf.err));
    }
    const QStringList import_ = angeboten(f.fileName(), dir.path(), "wertwacht-cli import ");
    QVERIFY(import_.contains("kurshistorie"));
    for (const QString& art : import_) {
        // A missing file, not the kind, is what stops it.
        const Lauf lauf = cli(dir.path(), {"import", art, "fehlt.csv", "--db", "Buch.db"});
        QCOMPARE(lauf.code, 1);
        QVERIFY2(!lauf.err.contains("Unbekannte Art"), qPrintable(art + u' ' + lauf.err));
    }
    // The counter-check: an unknown kind does give this message, so its absence above means
    // something.
    QVERIFY(cli(dir.path(), {"import", "gibtsnicht", "fehlt.csv", "--db", "Buch.db"})
                .err.contains("Unbekannte Art"));
}

// Runs the tests without a GUI application object, so no display is needed. The moc file is
// included because the Q_OBJECT class stands in this source file.
QTEST_GUILESS_MAIN(TestHandbuch)
#include "tst_handbuch.moc"
