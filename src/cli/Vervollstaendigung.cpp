/*
 * Writes the bash completion script from the command and option tables. The option names are first
 * sorted by the value they take, then each command becomes one branch of a shell case, and a
 * single template joins the parts. When the script runs, the word before the cursor is looked at
 * first, then the command's branch sets its options and arguments, and last the position among the
 * arguments picks what is offered.
 */
#include "Befehle.h"
#include "Befehlstabelle.h"
#include "Handbuch.h"

namespace ww::cli {

namespace {

// The words an argument placeholder stands for; "DATEI" and "NAME" complete
// file names, the others nothing.
QStringList woerterFuer(const Befehl& b, const QString& argument) {
    // Only "ART" has a fixed set of words, and import asks csvArten for a different set than the
    // other commands do.
    if (argument == QLatin1String("ART"))
        return csvArten(QLatin1String(b.name) == QLatin1String("import"));
    return {};
}

bool dateiArgument(const QString& argument) {
    return argument == QLatin1String("DATEI") || argument == QLatin1String("NAME");
}

} // namespace

QString bashVervollstaendigung() {
    QStringList befehlNamen;
    for (const Befehl& b : befehle())
        befehlNamen << QString::fromLatin1(b.name);
    // mitWert is the union of the other two lists. The script needs it to step over option values
    // when it counts arguments, while the other two decide what is offered as the value.
    QStringList mitWert;
    QStringList mitDatei;
    QStringList mitZahl;
    for (const Option& o : optionen()) {
        // A flag must stay out of these lists: the script would otherwise take the word after it
        // for its value.
        if (!o.wert)
            continue;
        // Any placeholder other than "DATEI" puts the option in mitZahl, for which the script
        // offers nothing.
        mitWert << QString::fromLatin1(o.name);
        (QLatin1String(o.wert) == QLatin1String("DATEI") ? mitDatei : mitZahl) << QString::fromLatin1(o.name);
    }

    QString fall;
    for (const Befehl& b : befehle()) {
        QStringList optionenText = optionenVon(b);
        // main answers "--help" after every command, so it is offered with each.
        optionenText << QStringLiteral("--help");
        QStringList arten;
        QStringList art;
        for (const QString& a : argumenteVon(b)) {
            const QStringList woerter = woerterFuer(b, a);
            art << (dateiArgument(a) ? QStringLiteral("datei") : QStringLiteral("wort"));
            // One entry per argument, even an empty one, keeps woerter and art at the same index.
            // The quotes hold several words together as one array element: a and b become "a b".
            arten << u'"' + woerter.join(u' ') + u'"';
        }
        fall += QStringLiteral(
                    "    %1)\n        optionen=\"%2\"\n        art=(%3)\n        woerter=(%4)\n        ;;\n")
                    .arg(QLatin1String(b.name), optionenText.join(u' '), art.join(u' '), arten.join(u' '));
    }

    // All five texts go in with one arg() call, so inserted text is not searched for further place
    // markers. The lists for %2, %3 and %5 each need at least one name, as bash rejects an empty
    // case pattern. In the counting loop the %5 branch must precede "-*", or an option's value
    // would count as an argument: for "export --db Depot.db" and a new word, i jumps from 2 over
    // 3, n stays 0 and art[0] applies.
    return QStringLiteral("# bash completion for wertwacht-cli, made from the tool's command table\n"
                          "# (wertwacht-cli --bash-completion); edit the table, not this file.\n"
                          "_wertwacht_cli() {\n"
                          "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                          "    COMPREPLY=()\n"
                          "    if ((COMP_CWORD == 1)); then\n"
                          "        COMPREPLY=($(compgen -W \"%1 --help\" -- \"$cur\"))\n"
                          "        return\n"
                          "    fi\n"
                          "    case $prev in\n"
                          "    %2)\n"
                          "        compopt -o filenames 2>/dev/null\n"
                          "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                          "        return\n"
                          "        ;;\n"
                          "    %3)\n"
                          "        return\n"
                          "        ;;\n"
                          "    esac\n"
                          "    local optionen art woerter\n"
                          "    case ${COMP_WORDS[1]} in\n"
                          "%4"
                          "    *) return ;;\n"
                          "    esac\n"
                          "    if [[ $cur == -* ]]; then\n"
                          "        COMPREPLY=($(compgen -W \"$optionen\" -- \"$cur\"))\n"
                          "        return\n"
                          "    fi\n"
                          "    # Which argument is being typed: the words before it that are neither\n"
                          "    # options nor their values.\n"
                          "    local i n=0\n"
                          "    for ((i = 2; i < COMP_CWORD; i++)); do\n"
                          "        case ${COMP_WORDS[i]} in\n"
                          "        %5) ((i++)) ;;\n"
                          "        -*) ;;\n"
                          "        *) ((n++)) ;;\n"
                          "        esac\n"
                          "    done\n"
                          "    ((n < ${#art[@]})) || return\n"
                          "    if [[ ${art[n]} == datei ]]; then\n"
                          "        compopt -o filenames 2>/dev/null\n"
                          "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                          "    else\n"
                          "        COMPREPLY=($(compgen -W \"${woerter[n]}\" -- \"$cur\"))\n"
                          "    fi\n"
                          "}\n"
                          "complete -F _wertwacht_cli wertwacht-cli\n")
        .arg(befehlNamen.join(u' '), mitDatei.join(u'|'), mitZahl.join(u'|'), fall, mitWert.join(u'|'));
}

} // namespace ww::cli
