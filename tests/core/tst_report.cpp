/*
 * Tests the report path from criteria to paper. reportquery builds the * dialect SELECT from
 * per-column criteria and sort choices. fonksiyon::jokercevir rewrites its Like patterns for the %
 * dialect. report::loadRows reads rows and credit lines from an archive, and SongReport lays them
 * out on a QPrinter, whose PDF is read back with the pdftotext, pdfinfo and pdffonts tools. Row
 * checks compare the report with the titles db::Database lists for the same statement; each layout
 * check calls paginate before asking pageCount or painting a page.
 */
#include "appfonts.h"
#include "archivefixture.h"
#include "credits.h"
#include "database.h"
#include "fonksiyon.h"
#include "recordset.h"
#include "report.h"
#include "reportpreview.h"
#include "reportquery.h"
#include "songreport.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A default QVariant, so isNull() is true; rows use it for a value the song lacks, and creditsLine
// checks nullness apart from text.
const QVariant N; // Null

// Waits at most 30 seconds and returns whatever the tool wrote to standard output by then, decoded
// as UTF-8; a tool that fails to start gives an empty string, so the text checks that follow fail
// instead of this call.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The report of these rows printed to a PDF file at pdf, on the report's margins: its page
// count, or -1 when the printer refused the page layout.
int printPdf(const std::vector<ReportRow> &rows, const QString &pdf,
             QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    // HighResolution is the same mode pdfPrinter uses, so printPdf and the page-by-page tests lay
    // out on the same device resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString why;
    // The same twips as margins_data's start values, at 567 twips per cm: 1134 is 2 cm and 567 is
    // 1 cm. The reason text is dropped; only refusal matters here.
    if (!report::setUpPrinter(printer, {1134, 567, 1134, 1134}, orientation, &why))
        return -1;
    // render returns the number of pages it printed, which the callers check against their lower
    // bounds.
    return SongReport(rows).render(&printer);
}

// Reads Başlık straight from the database in the order the statement gives; this is the reference
// list the report's rows are compared to.
QStringList titles(db::Database &db, const QString &sql)
{
    QStringList out;
    auto rs = db.openRecordset(sql);
    for (; !rs->eof(); rs->moveNext())
        out << rs->text(u"Başlık"_s);
    return out;
}

using Columns = std::array<reportquery::Criterion, reportquery::kColumns>;

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { appfonts::install(); }
    void query_data();
    void query();
    void sortClauses();
    void ansiLike_data();
    void ansiLike();
    void reportRowsEqualPreviewRows();
    void handTypedLike_data();
    void handTypedLike();
    void unreadableLike_data();
    void unreadableLike();
    void creditsLine_data();
    void creditsLine();
    void creditsPass();
    void creditsPassFailureKeepsEveryLine();
    void creditsPassEmptyTable();
    void readOnlyReportBuildsCreditsFromFields();
    void reportFields();
    void stoppedReading();
    void margins_data();
    void margins();
    void pdfHoldsTheSongsInOrder();
    void pdfLandscape();
    void hugeValueLaidOutWhole_data();
    void hugeValueLaidOutWhole();
    void lettersNeverJoined();
    void tallRegionAndCreditsGoOnOverPages();
    void pagesPaintedAloneMatchTheWholeReport();
    void previewFromTheKeyboard();
    void printStoppedLeavesNoFile();
};

// The column list every built statement starts with; query_data expects build() to append only the
// WHERE part and the sort clause to it.
static const QString kBase = u"SELECT Başlık, Sözler, Yöresi, Türü, Türü2, Derleyen, KaynakKişi, Söz, Müzik, "
                             u"DigerBilgiler,Açıklama,girişmodu FROM Zelvoran"_s;

void TestReport::query_data()
{
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<QString>("expected");
    const QString sort = u" ORDER By Başlık"_s;
    // Every column first gets the operator Hepsi, which adds no condition, then the listed indexes
    // are set; {{4, Eşittir, Ağıt}} leaves the other six at Hepsi and gives " WHERE
    // türü2='Ağıt'".
    auto cols = [](std::initializer_list<std::tuple<int, QString, QString>> set) {
        Columns c;
        for (int i = 0; i < reportquery::kColumns; ++i)
            c[size_t(i)].op = u"Hepsi"_s;
        for (const auto &[i, op, text] : set)
            c[size_t(i)] = {op, text};
        return c;
    };
    QTest::newRow("no column") << cols({}) << kBase + sort;
    QTest::newRow("only column 4") << cols({{4, u"Eşittir"_s, u"Ağıt"_s}}) << kBase + u" WHERE  türü2='Ağıt'"_s + sort;
    // Several conditions are joined with " and " in column order, and Farklıdır becomes <>.
    QTest::newRow("columns 1 and 5") << cols({{1, u"İçerir"_s, u"dağ"_s}, {5, u"Farklıdır"_s, u"Veli"_s}})
                                     << kBase + u" WHERE  sözler Like '*dağ*' and  söz<>'Veli'"_s + sort;
    // Column 0 is the title and column 2 the region; İçerir wraps the text in stars on both sides.
    QTest::newRow("the Part's example") << cols({{0, u"Eşittir"_s, u"x"_s}, {2, u"İçerir"_s, u"y"_s}})
                                        << kBase + u" WHERE  başlık='x' and  yöresi Like '*y*'"_s + sort;
    // İle Başlar puts a star after the text only; this row also shows the field written as Başlık,
    // not başlık.
    QTest::newRow("title begins with") << cols({{0, u"İle Başlar"_s, u"Ka"_s}})
                                       << kBase + u" WHERE  Başlık Like 'Ka*'"_s + sort;
    QTest::newRow("Hepsi with a text adds nothing")
        << cols({{0, u"Hepsi"_s, u"x"_s}, {6, u"Eşittir"_s, u"m"_s}}) << kBase + u" WHERE  müzik='m'"_s + sort;
    // Operators are matched with their case, so the lower-case eşittir is unknown and the column
    // drops out.
    QTest::newRow("an unknown operator adds nothing") << cols({{3, u"eşittir"_s, u"x"_s}}) << kBase + sort;
    QTest::newRow("an empty text adds nothing") << cols({{3, u"Eşittir"_s, u""_s}}) << kBase + sort;
    // Blanks are not trimmed: a text of two spaces still makes a condition.
    QTest::newRow("blanks apply as typed")
        << cols({{3, u"Eşittir"_s, u"  "_s}}) << kBase + u" WHERE  türü='  '"_s + sort;
    // An apostrophe in the text is doubled so the literal stays one quoted string.
    QTest::newRow("apostrophe doubled") << cols({{1, u"İçerir"_s, u"Kerkük'ün"_s}})
                                        << kBase + u" WHERE  sözler Like '*Kerkük''ün*'"_s + sort;
}

void TestReport::query()
{
    QFETCH(Columns, columns);
    QFETCH(QString, expected);
    // build takes the sort clause as given and appends it after the conditions.
    QCOMPARE(reportquery::build(columns, u" ORDER By Başlık"_s), expected);
}

void TestReport::sortClauses()
{
    // Index 1, the lyrics column, has no sort clause; the loop runs over all kColumns, so this
    // list must hold one entry per column.
    const QStringList expected = {u" ORDER By Başlık"_s, QString(),          u" ORDER By Yöresi"_s, u" ORDER By Türü"_s,
                                  u" ORDER By Türü2"_s,  u" ORDER By Söz"_s, u" ORDER By Müzik"_s};
    for (int i = 0; i < reportquery::kColumns; ++i)
        QCOMPARE(reportquery::sortClause(i), expected.at(i));
}

void TestReport::ansiLike_data()
{
    // jokercevir rewrites only inside Like patterns: * to %, ? to _, # to [0-9], and a literal %
    // or _ is bracketed so the % dialect reads it as a letter. Stars in equalities, in SELECT *,
    // in count(*) and inside bracket lists stay as they are.
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("ansi");
    QTest::newRow("no star") << u"SELECT a FROM b WHERE c='d'"_s << u"SELECT a FROM b WHERE c='d'"_s;
    QTest::newRow("contains") << u"x WHERE Başlık Like '*dağ*'"_s << u"x WHERE Başlık Like '%dağ%'"_s;
    QTest::newRow("two stars") << u"a like '**'"_s << u"a like '%%'"_s;
    QTest::newRow("one and digit") << u"a LIKE '?#'"_s << u"a LIKE '_[0-9]'"_s;
    QTest::newRow("provider's wildcards literal") << u"a Like '*%_*'"_s << u"a Like '%[%][_]%'"_s;
    QTest::newRow("lists kept") << u"a Like '[*?]*[!a-c]'"_s << u"a Like '[*?]%[!a-c]'"_s;
    QTest::newRow("star in an equality") << u"a='x*y' and b Like 'x*'"_s << u"a='x*y' and b Like 'x%'"_s;
    QTest::newRow("select star and count") << u"SELECT *, count(*) FROM t"_s << u"SELECT *, count(*) FROM t"_s;
    QTest::newRow("doubled apostrophe") << u"a Like '*Kerkük''ün*'"_s << u"a Like '%Kerkük''ün%'"_s;
    QTest::newRow("not like") << u"a NOT LIKE 'b*'"_s << u"a NOT LIKE 'b%'"_s;
    // A bracketed field named Like is no operator, so the star compared to it stays.
    QTest::newRow("bracketed name") << u"[Like] = '*'"_s << u"[Like] = '*'"_s;
}

void TestReport::ansiLike()
{
    QFETCH(QString, jet);
    QFETCH(QString, ansi);
    // Called without the second argument, so only the rewritten statement is checked, not any
    // message.
    QCOMPARE(fonksiyon::jokercevir(jet), ansi);
}

// For each criterion the report's connection (% dialect) lists the preview's rows (* dialect).
void TestReport::reportRowsEqualPreviewRows()
{
    ArchiveFixture f;
    QList<Song> songs;
    // Titles hold %, _, *, a digit and Turkish letters, so each criterion below hits a character
    // that is a wildcard in one dialect or a case rule.
    for (const QString &t : {u"Kızılırmak"_s, u"Kız%Oğlan"_s, u"Ak_Dere"_s, u"Akdere"_s, u"Dere 7"_s, u"a*b"_s,
                             u"aXb"_s, u"İstanbul"_s, u"Çeşme"_s, u"Ceviz"_s, u"Dağlar"_s})
        songs << Song{t, {{u"Sözler"_s, QVariant(u"Kerkük'ün yolları "_s + t)}}};
    const QString file = f.makeArchive(u"eşit.qel"_s, songs);
    auto jet = db::Database::open(file);
    // The first of each pair indexes reportquery::operators(); the second is the typed text, such
    // as "%" or "?", which must match literally on both sides.
    const QList<std::pair<int, QString>> criteria = {
        {3, u"kız"_s}, {3, u"%"_s},    {3, u"_"_s}, {3, u"#"_s},         {4, u"D"_s}, {3, u"?"_s},
        {1, u"a*b"_s}, {3, u"[ÇC]"_s}, {4, u"i"_s}, {3, u"Kerkük'ün"_s}, {4, u"*"_s},
    };
    for (const auto &[op, text] : criteria) {
        Columns c;
        for (auto &x : c)
            x.op = u"Hepsi"_s;
        // Column 0 is the title column.
        c[0] = {reportquery::operators().at(op), text};
        // A text with an apostrophe only occurs in the lyrics, so the criterion moves to column 1
        // and column 0 goes back to a default Criterion, which, like the default columns further
        // down, must add no condition.
        if (text.contains(u'\''))
            c[0] = {}, c[1] = {reportquery::operators().at(op), text};
        const QString sql = reportquery::build(c, u" ORDER By Başlık"_s);
        // loadRows gets the converted statement while titles reads the unconverted one, so both
        // sides must list the same titles in the same order.
        const report::Loaded loaded = report::loadRows(file, fonksiyon::jokercevir(sql));
        QStringList reported;
        for (const ReportRow &r : loaded.rows)
            reported << r.baslik;
        QVERIFY(!loaded.failure && !loaded.cancelled);
        QCOMPARE(reported, titles(*jet, sql));
    }
    // Turkish case and order.
    Columns c;
    // Upper-case KIZ matches Kız by Turkish case rules; Kız%Oğlan comes before Kızılırmak in the
    // expected order.
    c[0] = {u"İçerir"_s, u"KIZ"_s};
    QCOMPARE(titles(*jet, reportquery::build(c, u" ORDER By Başlık"_s)),
             QStringList({u"Kız%Oğlan"_s, u"Kızılırmak"_s}));
    // Lower-case istanbul matches İstanbul, the dotted capital; an empty sort clause is enough
    // since only one row matches.
    c[0] = {u"İle Başlar"_s, u"istanbul"_s};
    QCOMPARE(titles(*jet, reportquery::build(c, {})), QStringList({u"İstanbul"_s}));
    // C does not match Çeşme, so Ç counts as its own letter and not as C.
    c[0] = {u"İle Başlar"_s, u"C"_s};
    QCOMPARE(titles(*jet, reportquery::build(c, u" ORDER By Başlık"_s)), QStringList({u"Ceviz"_s}));
    c[0] = {u"İçerir"_s, u"e"_s};
    const QStringList ordered = titles(*jet, reportquery::build(c, u" ORDER By Başlık"_s));
    // Ç must sort between C and D: Ceviz, then Çeşme, then Dere 7.
    QVERIFY2(ordered.indexOf(u"Ceviz"_s) < ordered.indexOf(u"Çeşme"_s)
                 && ordered.indexOf(u"Çeşme"_s) < ordered.indexOf(u"Dere 7"_s),
             qPrintable(ordered.join(u", "_s)));
}

namespace {

QList<Song> likeSongs()
{
    // Titles starting with D get Sivas, as does Desen, which gives the subquery row its three
    // matches; Desen's lyrics hold a Like pattern as plain text.
    QList<Song> songs;
    for (const QString &t :
         {u"Dağlar"_s, u"Ayva"_s, u"Kız"_s, u"Ak_Dere"_s, u"Dere 7"_s, u"a*b"_s, u"Oy"_s, u"Ürgüp"_s, u"[köşeli]"_s})
        songs << Song{t,
                      {{u"Sözler"_s, QVariant(u"söz "_s + t)},
                       {u"Yöresi"_s, QVariant(t.startsWith(u'D') ? u"Sivas"_s : u"İzmir"_s)}}};
    songs << Song{u"Desen"_s, {{u"Sözler"_s, u"Like '*a*' yazılır"_s}, {u"Yöresi"_s, u"Sivas"_s}}};
    return songs;
}

} // namespace

// A statement typed into the SQL box: the report lists the rows the preview lists.
void TestReport::handTypedLike_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("rows");
    // The match ignores case here: Dağlar, Ayva, Ak_Dere and a*b hold an a, giving 4, and NOT LIKE
    // leaves the other 6 of the ten songs.
    QTest::newRow("plain") << u"Başlık Like '*a*'"_s << 4;
    QTest::newRow("double quotes") << u"Başlık Like \"*a*\""_s << 4;
    QTest::newRow("brackets") << u"Başlık Like ('*a*')"_s << 4;
    QTest::newRow("nested brackets") << u"Başlık Like ( ( '*a*' ) )"_s << 4;
    QTest::newRow("bracketed double quotes") << u"Başlık Like(\"*a*\")"_s << 4;
    QTest::newRow("block comment") << u"Başlık LIKE/**/'*a*'"_s << 4;
    QTest::newRow("line comment") << u"Başlık Like -- desen\n'*a*'"_s << 4;
    QTest::newRow("newlines and tabs") << u"Başlık\nLIKE\n\t'*a*'"_s << 4;
    QTest::newRow("lower case") << u"Başlık like '*a*'"_s << 4;
    QTest::newRow("mixed case") << u"Başlık lIkE '*a*'"_s << 4;
    QTest::newRow("NOT LIKE") << u"Başlık NOT LIKE '*a*'"_s << 6;
    QTest::newRow("not like, double quotes") << u"Başlık not/**/like \"*a*\""_s << 6;
    QTest::newRow("bracketed field") << u"[Başlık] Like '*a*'"_s << 4;
    QTest::newRow("a column named Like") << u"[Like] Like '*a*'"_s << 4;
    QTest::newRow("collation") << u"Başlık Like '*a*' COLLATE NOCASE"_s << 4;
    QTest::newRow("texts joined") << u"Başlık Like '*' || 'a' || \"*\""_s << 4;
    QTest::newRow("texts joined in brackets") << u"Başlık Like ('*' || ('a*'))"_s << 4;
    // The two texts join to 'a[*]b', a list holding a star, which matches only a*b.
    QTest::newRow("a list across joined texts") << u"Başlık Like 'a[*' || ']b'"_s << 1;
    QTest::newRow("function form") << u"like(\"*a*\", Başlık)"_s << 4;
    // Dere 7 ends in a digit and Oy is one letter followed by y, so two rows match.
    QTest::newRow("one and digit") << u"Başlık Like 'Dere #' OR Başlık Like '?y'"_s << 2;
    // The underscore is a letter in the * dialect, so only Ak_Dere matches.
    QTest::newRow("the provider's wildcards are letters") << u"Başlık Like \"*_*\""_s << 1;
    QTest::newRow("a star that is a letter") << u"Başlık Like 'a[*]b'"_s << 1;
    // [[] stands for a literal bracket, so only [köşeli] matches.
    QTest::newRow("a list kept") << u"Başlık Like '[[]*'"_s << 1;
    // Both sides must find Ak_Dere alone for a pattern written with ESCAPE.
    QTest::newRow("ESCAPE") << u"Başlık Like '%!_%' ESCAPE '!'"_s << 1;
    QTest::newRow("ESCAPE, function form") << u"like('%!_%', Başlık, '!')"_s << 1;
    QTest::newRow("a Like inside a text") << u"Sözler = 'Like ''*a*'' yazılır'"_s << 1;
    QTest::newRow("a double-quoted Like") << u"Sözler Like \"Like '*\""_s << 1;
    // Dağlar is the only title holding an a whose region starts with S.
    QTest::newRow("two patterns") << u"Başlık Like '*a*' AND Yöresi Like \"S*\""_s << 1;
    QTest::newRow("in a subquery") << u"Başlık IN (SELECT Başlık FROM Zelvoran WHERE Yöresi LIKE/* il */\"*vas\")"_s
                                   << 3;
    QTest::newRow("a Like compared") << u"(Başlık Like ('*a*')) = 1"_s << 4;
    // Like 7 finds nothing; *7 finds Dere 7, so one row.
    QTest::newRow("a number") << u"Başlık Like 7 OR Başlık Like \"*7\""_s << 1;
}

void TestReport::handTypedLike()
{
    QFETCH(QString, where);
    QFETCH(int, rows);
    ArchiveFixture f;
    const QString file = f.makeArchive(u"desen.qel"_s, likeSongs());
    QString sql = u"SELECT * FROM Zelvoran WHERE "_s + where + u" ORDER BY Başlık"_s;
    // A column named Like exists only through this alias, so the statement adds it for that row.
    if (where.startsWith(u"[Like]"_s))
        sql = u"SELECT *, Başlık AS [Like] FROM Zelvoran WHERE "_s + where + u" ORDER BY Başlık"_s;
    const QStringList previewed = titles(*db::Database::open(file), sql);
    // Checking the database's count first makes a wrong expectation fail here, before the report
    // is compared.
    QCOMPARE(previewed.size(), rows);
    QString unreadable;
    // The second argument collects a message for any pattern jokercevir cannot read; every
    // statement here must be readable.
    const QString ansi = fonksiyon::jokercevir(sql, &unreadable);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
    QStringList reported;
    const report::Loaded loaded = report::loadRows(file, ansi);
    for (const ReportRow &r : loaded.rows)
        reported << r.baslik;
    QVERIFY2(!loaded.failure, qPrintable(loaded.failure.value_or(QString())));
    QVERIFY2(reported == previewed, qPrintable(ansi + u"\n"_s + reported.join(u", "_s)));
}

// A pattern that is no text cannot be converted: the message names its Like.
void TestReport::unreadableLike_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("named");
    // The message names the pattern from its Like up to the end of the expression it could not
    // read.
    QTest::newRow("a field") << u"Başlık Like Yöresi"_s << u"Like Yöresi"_s;
    QTest::newRow("a field joined to a wildcard")
        << u"Başlık Like Yöresi || '*' AND Başlık Like '*a*'"_s << u"Like Yöresi || '*'"_s;
    // The newline inside the joined expression comes out as one space in the message: "Like ('*'
    // || Yöresi)".
    QTest::newRow("a wildcard joined to a field")
        << u"Başlık Like '*a*' AND Başlık Like ('*' ||\n Yöresi)"_s << u"Like ('*' || Yöresi)"_s;
    QTest::newRow("a function") << u"Başlık NOT LIKE lower('*A*')"_s << u"LIKE lower('*A*')"_s;
    QTest::newRow("a subquery") << u"Başlık Like (SELECT '*a*')"_s << u"Like (SELECT '*a*')"_s;
    QTest::newRow("function form") << u"like(Yöresi || '*', Başlık)"_s << u"like(Yöresi || '*', Başlık)"_s;
    // For a CASE the message names only "Like CASE", not the whole expression.
    QTest::newRow("a case") << u"Başlık Like CASE WHEN 1 THEN '*a*' END"_s << u"Like CASE"_s;
}

void TestReport::unreadableLike()
{
    QFETCH(QString, where);
    QFETCH(QString, named);
    QString unreadable;
    // Only the message is checked; the returned statement is ignored.
    fonksiyon::jokercevir(QString(u"SELECT * FROM Zelvoran WHERE "_s + where), &unreadable);
    QVERIFY2(unreadable.startsWith(u"Rapor bu Like desenini okuyamıyor: "_s + named), qPrintable(unreadable));
    // A later statement that reads well says nothing.
    fonksiyon::jokercevir(u"SELECT * FROM Zelvoran WHERE Başlık Like '*a*'"_s, &unreadable);
    // The same string is reused, so jokercevir must clear a message left by the earlier call.
    QVERIFY(unreadable.isEmpty());
}

void TestReport::creditsLine_data()
{
    QTest::addColumn<QVariant>("kaynak");
    QTest::addColumn<QVariant>("derleyen");
    QTest::addColumn<QVariant>("soz");
    QTest::addColumn<QVariant>("muzik");
    QTest::addColumn<QVariant>("line");
    // E is an empty string, which the rows below expect to count as absent.
    const QVariant A = u"A"_s, B = u"B"_s, C = u"C"_s, D = u"D"_s, E = u""_s;
    // Söz equal to Müzik merges into one SM part.
    QTest::newRow("lyricist composed") << A << B << C << C << QVariant(u"K:A  D:B   SM:C"_s);
    QTest::newRow("no source person") << N << B << C << D << QVariant(u"  D:B   S:C  M:D"_s);
    QTest::newRow("source and composer") << A << N << N << D << QVariant(u"K:A  M:D"_s);
    QTest::newRow("lyricist alone") << N << N << C << N << QVariant(u"  S:C"_s);
    QTest::newRow("source and collector") << A << B << N << N << QVariant(u"K:A  D:B"_s);
    QTest::newRow("all Null") << N << N << N << N << N;
    // Empty values everywhere give Null, just like all Null.
    QTest::newRow("all empty") << E << E << E << E << N;
    QTest::newRow("collector alone") << N << QVariant(u"Veli"_s) << N << N << QVariant(u"  D:Veli"_s);
    // The comparison keeps case, so Ali and ali stay two parts.
    QTest::newRow("case differs") << N << N << QVariant(u"Ali"_s) << QVariant(u"ali"_s)
                                  << QVariant(u"   S:Ali  M:ali"_s);
    QTest::newRow("empty lyricist, composer") << N << N << E << D << QVariant(u"  M:D"_s);
    QTest::newRow("lyricist, empty composer") << N << N << C << E << QVariant(u"  S:C"_s);
    // Values are not trimmed: " a " keeps its blanks inside the line.
    QTest::newRow("blanks kept") << QVariant(u" a "_s) << N << QVariant(u"x "_s) << QVariant(u"x"_s)
                                 << QVariant(u"K: a    S:x   M:x"_s);
}

void TestReport::creditsLine()
{
    QFETCH(QVariant, kaynak);
    QFETCH(QVariant, derleyen);
    QFETCH(QVariant, soz);
    QFETCH(QVariant, muzik);
    QFETCH(QVariant, line);
    const QVariant got = credits::line(kaynak, derleyen, soz, muzik);
    // Nullness is compared on its own because a Null and an empty string both turn into an empty
    // toString().
    QCOMPARE(got.isNull(), line.isNull());
    QCOMPARE(got.toString(), line.toString());
}

void TestReport::creditsPass()
{
    ArchiveFixture f;
    const QString file = f.makeArchive(
        u"k.qel"_s, {Song{u"Bir"_s, {{u"KaynakKişi"_s, u"A"_s}, {u"Söz"_s, u"C"_s}, {u"Müzik"_s, u"C"_s}}},
                     Song{u"İki"_s, {{u"girişmodu"_s, u"eski"_s}}},
                     Song{u"Üç"_s, {{u"Derleyen"_s, u"B"_s}, {u"girişmodu"_s, u"  D:B"_s}}}});
    auto vt = db::Database::open(file);
    // rewriteAll recomputes girişmodu from the credit fields of every row: Bir gets "K:A   SM:C",
    // İki has no credits so its stale "eski" becomes Null, and Üç already holds its line.
    credits::rewriteAll(*vt);
    auto rs = vt->openRecordset(u"SELECT Başlık, girişmodu FROM Zelvoran ORDER BY Başlık"_s);
    QCOMPARE(rs->text(u"Başlık"_s), u"Bir"_s);
    QCOMPARE(rs->text(u"girişmodu"_s), u"K:A   SM:C"_s);
    rs->moveNext();
    QVERIFY(rs->field(u"girişmodu"_s).isNull());
    rs->moveNext();
    QCOMPARE(rs->text(u"girişmodu"_s), u"  D:B"_s);
}

void TestReport::creditsPassFailureKeepsEveryLine()
{
    ArchiveFixture f;
    QList<Song> songs;
    for (int i = 0; i < 5; ++i)
        songs << Song{u"Türkü %1"_s.arg(i), {{u"Derleyen"_s, u"D%1"_s.arg(i)}, {u"girişmodu"_s, u"eski"_s}}};
    const QString file = f.makeArchive(u"k.qel"_s, songs);
    auto vt = db::Database::open(file);
    // The trigger aborts the update of only the fourth song, midway through the pass.
    vt->executeNative(u"CREATE TRIGGER hayir BEFORE UPDATE OF girişmodu ON Zelvoran WHEN NEW.Başlık = 'Türkü 3' "
                      u"BEGIN SELECT RAISE(ABORT, 'yazılamaz'); END"_s);
    // The pass throws db::Error, and every row, including those before Türkü 3, still holds
    // "eski", so no row is rewritten when one fails.
    QVERIFY_THROWS_EXCEPTION(db::Error, credits::rewriteAll(*vt));
    auto rs = vt->openRecordset(u"Zelvoran"_s);
    for (; !rs->eof(); rs->moveNext())
        QCOMPARE(rs->text(u"girişmodu"_s), u"eski"_s);
}

void TestReport::creditsPassEmptyTable()
{
    ArchiveFixture f;
    auto vt = db::Database::open(f.makeArchive(u"boş.qel"_s, {}));
    // An empty table makes a pass that changes nothing and throws nothing.
    credits::rewriteAll(*vt);
    QCOMPARE(vt->openRecordset(u"Zelvoran"_s)->recordCount(), 0);
}

void TestReport::readOnlyReportBuildsCreditsFromFields()
{
    ArchiveFixture f;
    const QString file = f.makeArchive(
        u"salt.qel"_s, {Song{u"Bir"_s, {{u"KaynakKişi"_s, u"A"_s}, {u"Müzik"_s, u"C"_s}, {u"girişmodu"_s, u"eski"_s}}},
                        Song{u"İki"_s, {{u"girişmodu"_s, u"eski"_s}}}});
    // The archive is made read-only, so the report cannot store credits and must build them while
    // reading.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // kBase holds the credit fields, so info comes from them and the stored "eski" is ignored;
    // İki, with no credits, gets an empty info.
    const auto rows = report::loadRows(file, kBase + u" ORDER BY Başlık"_s).rows;
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0].info, u"K:A  M:C"_s);
    QCOMPARE(rows[1].info, QString());
    // A statement without the credit fields takes the lines of the songs its rows show; a
    // row that is no song's keeps what the statement gave.
    const auto typed = report::loadRows(file, u"SELECT Başlık, Yöresi, girişmodu, Sözler FROM Zelvoran "
                                              u"UNION ALL SELECT 'Üç', NULL, 'kendi', NULL ORDER BY Başlık"_s)
                           .rows;
    QCOMPARE(typed.size(), size_t(3));
    QCOMPARE(typed[0].info, u"K:A  M:C"_s);
    QCOMPARE(typed[1].info, QString());
    QCOMPARE(typed[2].info, u"kendi"_s);
    // The stored lines stay as they are.
    auto rs = db::Database::open(file)->openRecordset(u"SELECT girişmodu FROM Zelvoran"_s);
    for (; !rs->eof(); rs->moveNext())
        QCOMPARE(rs->text(u"girişmodu"_s), u"eski"_s);
}

void TestReport::reportFields()
{
    // Field names are matched without case, Turkish dotted capitals included; the result lists the
    // required fields that are absent.
    QCOMPARE(reportquery::missingReportFields({u"BAŞLIK"_s, u"yöresi"_s, u"GİRİŞMODU"_s, u"sözler"_s}), QStringList());
    QCOMPARE(reportquery::missingReportFields({u"Başlık"_s, u"Sözler"_s}), QStringList({u"Yöresi"_s, u"girişmodu"_s}));

    ArchiveFixture f;
    const QString file = f.makeArchive(u"a.qel"_s, sampleSongs());
    report::Loaded loaded = report::loadRows(file, u"SELECT Başlık FROM Zelvoran"_s);
    QVERIFY(loaded.rows.empty());
    // A statement lacking required fields gives no rows and a failure that names each missing
    // field.
    const QString refusal = loaded.failure.value_or(QString());
    QVERIFY2(refusal.contains(u"Yöresi"_s) && refusal.contains(u"Sözler"_s), qPrintable(refusal));
    // A statement that changes data, even behind a WITH, is refused by a message containing
    // "değiştirir"; the count below shows the five rows are still there.
    loaded = report::loadRows(file, u"WITH x AS (SELECT 1) DELETE FROM Zelvoran"_s);
    QVERIFY(loaded.rows.empty());
    QVERIFY2(loaded.failure.value_or(QString()).contains(u"değiştirir"_s),
             qPrintable(loaded.failure.value_or(QString())));
    QCOMPARE(db::Database::open(file)->openRecordset(u"Zelvoran"_s)->recordCount(), 5);
}

// A reading asked to stop ends as cancelled, without rows or a message, also inside a
// statement that would never give a row; the file reads as before afterwards.
void TestReport::stoppedReading()
{
    ArchiveFixture f;
    const QString file = f.makeArchive(u"dur.qel"_s, sampleSongs());
    report::Progress progress;
    // Stop is set before the call, so loadRows must notice it before returning any row.
    progress.stop = true;
    // The recursive CTE has no end and WHERE x = 0 never holds, so this statement returns only if
    // the stop flag is checked while it steps.
    const QString endless = u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x AS Başlık, "
                            u"x AS Yöresi, x AS girişmodu, x AS Sözler FROM c WHERE x = 0"_s;
    report::Loaded loaded = report::loadRows(file, endless, &progress);
    QVERIFY(loaded.cancelled);
    QVERIFY(!loaded.failure);
    QVERIFY(loaded.rows.empty());
    // A plain statement stops as well.
    loaded = report::loadRows(file, kBase, &progress);
    QVERIFY(loaded.cancelled && loaded.rows.empty());
    // A fresh Progress has stop unset; its rows counter ends at the five rows read.
    report::Progress fresh;
    loaded = report::loadRows(file, kBase + u" ORDER BY Başlık"_s, &fresh);
    QVERIFY(!loaded.cancelled && !loaded.failure);
    QCOMPARE(loaded.rows.size(), size_t(5));
    QCOMPARE(fresh.rows.load(), 5);
}

void TestReport::margins_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("landscape");
    // Texts are top, bottom, left and right in cm with a decimal comma; each refusal names the box
    // by its label, e.g. index 1 is Alt Boşluk.
    QTest::addColumn<QList<int>>("twips"); // empty: refused
    QTest::addColumn<QString>("named");
    QTest::newRow("start values") << QStringList{u"2,0"_s, u"1,0"_s, u"2,0"_s, u"2,0"_s} << false
                                  << QList<int>{1134, 567, 1134, 1134} << QString();
    // Values are rounded to whole cm, halves to even, then times 567: 2,5 gives 2 cm or 1134, 3,5
    // gives 4 cm or 2268, and 0,4 gives 0.
    QTest::newRow("halves to even") << QStringList{u"2,5"_s, u"3,5"_s, u"0"_s, u"0,4"_s} << false
                                    << QList<int>{1134, 2268, 0, 0} << QString();
    QTest::newRow("57 on a landscape page")
        << QStringList{u"1"_s, u"1"_s, u"0"_s, u"0"_s} << true << QList<int>{567, 567, 0, 0} << QString();
    QTest::newRow("not a number") << QStringList{u"2,0"_s, u"abc"_s, u"2"_s, u"2"_s} << false << QList<int>{}
                                  << u"Alt Boşluk"_s;
    QTest::newRow("negative") << QStringList{u"2"_s, u"1"_s, u"-1"_s, u"2"_s} << false << QList<int>{}
                              << u"Sol Boşluk"_s;
    QTest::newRow("58") << QStringList{u"58"_s, u"1"_s, u"2"_s, u"2"_s} << false << QList<int>{} << u"Üst Boşluk"_s;
    // The same 57 that fits as a landscape top leaves no room as a landscape right margin.
    QTest::newRow("57 leaves no room") << QStringList{u"2"_s, u"1"_s, u"2"_s, u"57"_s} << true << QList<int>{}
                                       << u"Sağ Boşluk"_s;
    // 15 cm top and bottom leave too little of a portrait page for a song.
    QTest::newRow("no room for a song") << QStringList{u"15"_s, u"15"_s, u"2"_s, u"2"_s} << false << QList<int>{}
                                        << u"Alt Boşluk"_s;
}

void TestReport::margins()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, landscape);
    QFETCH(QList<int>, twips);
    QFETCH(QString, named);
    // 57 itself parses, so a refusal of 57 comes from checkMargins measuring it against the page.
    QCOMPARE(reportquery::marginCm(u"57"_s), std::optional<int>(57));
    // The page size in twips for the orientation; checkMargins measures the margins against it.
    const QSizeF page = report::pageTwips(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    reportquery::Margins m;
    const QString why = reportquery::checkMargins({texts[0], texts[1], texts[2], texts[3]}, page.width(), page.height(),
                                                  &m);
    if (twips.isEmpty()) {
        QVERIFY2(why.contains(named), qPrintable(why));
        return;
    }
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE((QList<int>{m.top, m.bottom, m.left, m.right}), twips);
}

void TestReport::pdfHoldsTheSongsInOrder()
{
    QTemporaryDir dir;
    QStringList longLyric;
    // 150 lines are enough to run past a page end.
    for (int i = 1; i <= 150; ++i)
        longLyric << u"Uzun türkünün %1. dizesi"_s.arg(i);
    std::vector<ReportRow> rows = {
        {u"Şu Dağlar"_s, u"Iğdır"_s, u"K:Ayşe  D:Çağrı"_s, u"Dağlar dağlar\nkurban olam"_s},
        {u"Uzun Hava"_s, u"Gümüşhane"_s, QString(), longLyric.join(u'\n')},
        {u"İğneli Beşik"_s, u"Ödemiş"_s, u"  S:Ümit  M:Özlem"_s, u"Ninni ninni"_s},
    };
    // Thirty short songs follow to fill more pages and test that a short song is never cut.
    for (int i = 0; i < 30; ++i)
        rows.push_back({u"Kısa %1"_s.arg(i), u"Yöre"_s, QString(), u"bir\niki\nüç"_s});
    const QString pdf = dir.filePath(u"rapor.pdf"_s);
    const int pages = printPdf(rows, pdf);
    QVERIFY(pages >= 3);

    const QString text = run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // Credits are expected with one blank where the row has two, since the comparison folds
    // blanks.
    QStringList expected = {u"Şu Dağlar"_s,   u"Iğdır"_s,     u"K:Ayşe D:Çağrı"_s, u"Dağlar dağlar"_s,
                            u"kurban olam"_s, u"Uzun Hava"_s, u"Gümüşhane"_s};
    expected << longLyric;
    expected << u"İğneli Beşik"_s << u"Ödemiş"_s << u"S:Ümit M:Özlem"_s << u"Ninni ninni"_s << u"Kısa 29"_s;
    // Blanks are compared folded; every piece comes once and in order.
    const QString flat = text.simplified();
    qsizetype at = 0;
    for (const QString &piece : expected) {
        const qsizetype found = flat.indexOf(piece.simplified(), at);
        QVERIFY2(found >= 0, qPrintable(u"missing or out of order: "_s + piece));
        // The search goes on after each piece found, so a missing, repeated or reordered piece
        // fails.
        at = found + piece.size();
    }
    // The long lyric runs over a page end: its first line on page 1 or 2, its last later.
    const QString first = run(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    QVERIFY(!first.contains(u"150. dizesi"_s));
    // The short songs are whole on their page.
    for (int p = 1; p <= pages; ++p) {
        const QString page = run(u"pdftotext"_s,
                                 {u"-f"_s, QString::number(p), u"-l"_s, QString::number(p), pdf, u"-"_s});
        for (int i = 0; i < 30; ++i) {
            // The newline after the title keeps Kısa 1 from matching Kısa 10 to Kısa 19.
            if (page.contains(u"Kısa %1\n"_s.arg(i)))
                QVERIFY2(page.contains(u"bir\niki\nüç"_s), qPrintable(page));
        }
    }
    const QString fonts = run(u"pdffonts"_s, {pdf});
    // pdffonts lists the embedded faces; each of these three must be in the file.
    for (const QString &face : {u"LiberationSans"_s, u"LiberationSerif-Italic"_s, u"DejaVuSans"_s})
        QVERIFY2(fonts.contains(face), qPrintable(fonts));
}

void TestReport::pdfLandscape()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"yatay.pdf"_s);
    QVERIFY(printPdf({{u"Yatay"_s, {}, {}, {}}}, pdf, QPageLayout::Landscape) > 0);
    const QString info = run(u"pdfinfo"_s, {pdf});
    // A landscape A4 page is 842 by 595 points, as pdfinfo reports it.
    QVERIFY2(info.contains(u"842 x 595 pts"_s), qPrintable(info));
}

// One line of about `chars` characters: words, or one run without a break.
static QString hugeLine(qsizetype chars, bool words)
{
    // The word is appended whole until the length reaches chars, so the line ends slightly past
    // it; the unbroken word gives no break opportunity at all.
    const QString word = words ? u"dağlar dağlar kurban olam "_s : u"dağlardağlarkurbanolam"_s;
    QString line;
    line.reserve(chars + word.size());
    while (line.size() < chars)
        line += word;
    return line;
}

// Drops every white-space character, so where pdftotext puts line breaks and blanks does not
// matter.
static QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

void TestReport::hugeValueLaidOutWhole_data()
{
    QTest::addColumn<bool>("words");
    QTest::addColumn<double>("megabytes");
    QTest::addRow("10 MB of words") << true << 10.0;
    QTest::addRow("10 MB unbroken") << false << 10.0;
}

// A lyric of one huge line is laid out in bounded time and every letter lands on a page, in order.
void TestReport::hugeValueLaidOutWhole()
{
    QFETCH(bool, words);
    QFETCH(double, megabytes);
    QTemporaryDir dir;
    // 10 × 1024 × 1024 gives 10485760 characters.
    const QString line = hugeLine(qsizetype(megabytes * 1024 * 1024), words);
    const std::vector<ReportRow> rows = {{u"Uzun"_s, u"Yöre"_s, QString(), line}};
    const QString pdf = dir.filePath(u"uzun.pdf"_s);
    QElapsedTimer t;
    t.start();
    const int pages = printPdf(rows, pdf);
    const qint64 ms = t.elapsed();
    QVERIFY(pages > 1);
    // The time is only logged, not checked against a bound.
    qInfo("%d pages in %lld ms", pages, ms);
    QProcess p;
    p.start(u"pdftotext"_s, {pdf, u"-"_s});
    // Five minutes for pdftotext on a PDF this large.
    QVERIFY(p.waitForFinished(300000));
    const QString text = withoutBlanks(QString::fromUtf8(p.readAllStandardOutput()));
    const QString expected = withoutBlanks(u"Uzun Yöre"_s + line);
    if (text != expected) {
        // On a mismatch only the first differing position and both sizes are reported, not
        // megabytes of text.
        qsizetype at = 0;
        while (at < qMin(text.size(), expected.size()) && text[at] == expected[at])
            ++at;
        QFAIL(qPrintable(u"text differs at %1 of %2 (got %3)"_s.arg(at).arg(expected.size()).arg(text.size())));
    }
}

// Turkish typesetting never joins f and i: every box of the report prints plain letters,
// Turkish letters and combining marks intact.
void TestReport::lettersNeverJoined()
{
    QTemporaryDir dir;
    // Words with fi, ff and ffl, the Turkish dotted and dotless letters, and i followed by a
    // combining dot above.
    const QString words = u"fi fistan fikir ffl şıkır İğdır i\u0307"_s;
    const std::vector<ReportRow> rows = {
        {u"Başlık "_s + words, u"Yöre "_s + words, u"K:"_s + words, u"Söz "_s + words + u"\nfiller fiyaka"_s}};
    const QString pdf = dir.filePath(u"fi.pdf"_s);
    QVERIFY(printPdf(rows, pdf) > 0);
    const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
    // U+FB00 to U+FB04 are the ff, fi, fl, ffi and ffl ligatures; none may appear.
    for (const char16_t ligature : {u'\uFB00', u'\uFB01', u'\uFB02', u'\uFB03', u'\uFB04'})
        QVERIFY2(!text.contains(QChar(ligature)), qPrintable(text));
    // Four matches, one for each box: title, region, credits and lyrics.
    QCOMPARE(text.count(u"fistan"_s), 4);
    QCOMPARE(text.count(u"fikir"_s), 4);
    QCOMPARE(text.count(u"şıkır İğdır"_s), 4);
    QVERIFY2(text.contains(u"filler fiyaka"_s), qPrintable(text));
    // The lyrics face draws a dot-above mark over a dotless base, which pdftotext reads back
    // as "ı ̇"; on paper both are the dotted i. The mark itself is in every box.
    QVERIFY2(text.count(u"\u0307"_s) == 4, qPrintable(text));
}

// A region or credits taller than a page goes on over the following pages: every word of
// both, and the lyrics after them, land on paper.
void TestReport::tallRegionAndCreditsGoOnOverPages()
{
    QTemporaryDir dir;
    QStringList region, credits;
    for (int i = 0; i < 3000; ++i) {
        // Zero-padded so no word is found inside another: unpadded y1 would also count in y10 and
        // break the count of one.
        region << u"y%1"_s.arg(i, 4, 10, QChar(u'0'));
        credits << u"k%1"_s.arg(i, 4, 10, QChar(u'0'));
    }
    // The region is 3000 words on one line and the credits 600 lines, each taller than a page.
    const std::vector<ReportRow> rows = {{u"Kısa"_s, u"Sivas"_s, u"K:Ali"_s, u"ilk söz"_s},
                                         {u"Uzun"_s, region.join(u' '), credits.first(600).join(u"\n"_s), u"son söz"_s},
                                         {u"Sonra"_s, u"Muş"_s, u"K:Veli"_s, u"en son"_s}};
    const QString pdf = dir.filePath(u"uzun.pdf"_s);
    QVERIFY(printPdf(rows, pdf) > 3);
    const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
    for (const QString &word : region + credits.first(600))
        QVERIFY2(text.count(word) == 1, qPrintable(word));
    for (const QString &word : {u"ilk söz"_s, u"son söz"_s, u"en son"_s, u"Muş"_s, u"K:Veli"_s})
        QVERIFY2(text.contains(word), qPrintable(word));
    // The last credit line and region word come before the lyrics of the same song.
    QVERIFY(text.indexOf(u"k0599"_s) < text.indexOf(u"son söz"_s));
    QVERIFY(text.indexOf(u"y2999"_s) < text.indexOf(u"son söz"_s));
}

namespace {

QPrinter *pdfPrinter(const QString &file)
{
    // The caller owns the returned printer; setUpPrinter's answer is ignored since these are the
    // accepted start margins.
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    QString why;
    report::setUpPrinter(*printer, {1134, 567, 1134, 1134}, QPageLayout::Portrait, &why);
    return printer;
}

QStringList pdfPages(const QString &pdf, int pages)
{
    QStringList out;
    for (int p = 1; p <= pages; ++p)
        out << run(u"pdftotext"_s,
                   {u"-layout"_s, u"-f"_s, QString::number(p), u"-l"_s, QString::number(p), pdf, u"-"_s});
    return out;
}

} // namespace

// The preview lays the pages out once and paints each alone when it is shown; printing from
// it goes page by page. Every page comes out as in the report printed whole: songs cut
// over pages, lyrics and a region taller than a page, rows read back from their file.
void TestReport::pagesPaintedAloneMatchTheWholeReport()
{
    QTemporaryDir dir;
    QStringList longLyric, region;
    for (int i = 1; i <= 150; ++i)
        longLyric << u"Uzun türkünün %1. dizesi"_s.arg(i);
    for (int i = 0; i < 1500; ++i)
        region << u"y%1"_s.arg(i);
    // The rows go to a store filled by append and read back by at, unlike the plain vectors used
    // elsewhere.
    std::optional<report::Rows> rows = report::Rows::spooled(nullptr);
    QVERIFY(rows);
    for (int i = 0; i < 200; ++i) {
        // Two rows in three get a credit line: 70 % 3 is 1, so row 70 has one, and 69 % 3 is 0, so
        // row 69 keeps a Null info after reading back.
        ReportRow r{u"Türkü %1"_s.arg(i), u"Yöre %1"_s.arg(i), i % 3 ? u"  D:Veli"_s : QString(), u"bir\niki\nüç"_s};
        if (i == 40)
            r.sozler = longLyric.join(u'\n');
        if (i == 130)
            r.yoresi = region.join(u' ');
        QVERIFY(rows->append(r));
    }
    QCOMPARE(rows->at(199).baslik, u"Türkü 199"_s);
    QCOMPARE(rows->at(70).info, u"  D:Veli"_s);
    QVERIFY(rows->at(69).info.isNull());

    const QString whole = dir.filePath(u"bütün.pdf"_s);
    // The temporary printer is destroyed at the end of this statement, which finishes the whole
    // PDF before it is read.
    const int pages = SongReport(*rows).render(std::unique_ptr<QPrinter>(pdfPrinter(whole)).get());
    QVERIFY(pages > 20);

    SongReport report(*rows);
    // This printer only gives paginate the page metrics; nothing is painted into its file.
    std::unique_ptr<QPrinter> layout(pdfPrinter(dir.filePath(u"yok.pdf"_s)));
    QVERIFY(report.paginate(layout.get()));
    QCOMPARE(report.pageCount(), pages);
    // Backwards, so that no page leans on the one painted before it.
    const QString alone = dir.filePath(u"tek.pdf"_s);
    {
        std::unique_ptr<QPrinter> out(pdfPrinter(alone));
        QPainter painter(out.get());
        // Pages are painted last first, each on its own PDF page, and the list is reversed back
        // before comparing.
        for (int i = pages - 1; i >= 0; --i) {
            report.paintPage(painter, i);
            if (i > 0)
                out->newPage();
        }
    }
    QStringList reversed = pdfPages(alone, pages);
    std::reverse(reversed.begin(), reversed.end());
    const QStringList expected = pdfPages(whole, pages);
    QCOMPARE(reversed, expected);

    const QString printed = dir.filePath(u"yazdırılan.pdf"_s);
    std::unique_ptr<QPrinter> printer(pdfPrinter(printed));
    QString why;
    // The preview's own print path, with no parent window; it must give the same pages as the
    // whole report.
    QVERIFY2(report::PreviewDialog::print(nullptr, report, printer.get(), &why), qPrintable(why));
    QCOMPARE(pdfPages(printed, pages), expected);
    // The blank after the count keeps Pages: 2 from matching a file of 25 pages.
    QVERIFY(run(u"pdfinfo"_s, {printed}).simplified().contains(u"Pages: %1 "_s.arg(pages)));
}

// Without a mouse the preview still prints, pages and zooms: Tab reaches every button, and
// the usual keys go to the first and last page, zoom and open the print dialog.
void TestReport::previewFromTheKeyboard()
{
    QTemporaryDir dir;
    std::vector<ReportRow> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({u"Türkü %1"_s.arg(i), u"Sivas"_s, u"  D:Veli"_s, u"bir\niki\nüç\ndört"_s});
    SongReport report(rows);
    std::unique_ptr<QPrinter> printer(pdfPrinter(dir.filePath(u"önizleme.pdf"_s)));
    QVERIFY(report.paginate(printer.get()));
    QVERIFY(report.pageCount() > 3);
    report::PreviewDialog preview(report, printer.get());
    preview.show();
    preview.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&preview));

    QStringList reached;
    // Twenty Tabs, more than the eleven names checked, so focus can wrap round and still reach
    // every control.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QWidget *w = QApplication::focusWidget())
            reached << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    }
    for (const QString &name :
         {u"Yazdır"_s, u"İlk sayfa"_s, u"Önceki sayfa"_s, u"Sayfa"_s, u"Sonraki sayfa"_s, u"Son sayfa"_s,
          u"Genişliğe sığdır"_s, u"Sayfayı sığdır"_s, u"Yakınlaştır"_s, u"Uzaklaştır"_s, u"Rapor sayfaları"_s})
        QVERIFY2(reached.contains(name), qPrintable(name + u" not in "_s + reached.join(u", "_s)));

    report::PageView *view = preview.view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view->currentPage(), report.pageCount() - 1);
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view->currentPage(), 0);
    const double zoom = view->zoom();
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(view->zoom() > zoom);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    // Zooming in then out must come back to exactly the starting zoom.
    QCOMPARE(view->zoom(), zoom);

    QString printTitle;
    // The zero timer fires inside the print dialog's loop and closes it; without it the Ctrl+P
    // call would not return.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != &preview) {
            printTitle = modal->windowTitle();
            modal->close();
        }
    });
    QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(!printTitle.isEmpty(), "Ctrl+P opened no print dialog");
}

// İptal while a report prints into a file: the print answers stopped, without a message,
// and no part of the report is left in the file, neither one made nor one written over.
void TestReport::printStoppedLeavesNoFile()
{
    QTemporaryDir dir;
    std::vector<ReportRow> rows;
    // 20000 rows keep printing busy long enough for the timer to find the progress dialog.
    for (int i = 0; i < 20000; ++i)
        rows.push_back({u"Türkü %1"_s.arg(i), u"Yöre"_s, u"  D:Veli"_s, u"bir\niki\nüç\ndört"_s});
    SongReport report{report::Rows(std::move(rows))};
    // Run once with no file and once over a file that already existed; both times no file may
    // remain.
    for (const bool existed : {false, true}) {
        const QString file = dir.filePath(existed ? u"eski.pdf"_s : u"yeni.pdf"_s);
        if (existed) {
            QFile old(file);
            // A few bytes starting with a PDF header, so an older file is present at the path.
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("%PDF-1.4 eski") > 0);
        }
        std::unique_ptr<QPrinter> printer(pdfPrinter(file));
        QVERIFY(report.paginate(printer.get()));
        bool pressed = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            // pressed stops a second click on later ticks.
            if (!d || pressed)
                return;
            for (QPushButton *b : d->findChildren<QPushButton *>()) {
                if (b->text() == u"İptal"_s) {
                    pressed = true;
                    QTest::mouseClick(b, Qt::LeftButton);
                }
            }
        });
        watch.start(10);
        // Preset to a text so the check below proves print cleared it.
        QString why = u"önceki"_s;
        // print answers false when stopped, and the message stays empty.
        QVERIFY(!report::PreviewDialog::print(nullptr, report, printer.get(), &why));
        QVERIFY(pressed);
        QVERIFY(why.isEmpty());
        QVERIFY(!QFile::exists(file));
    }
}

// QTEST_MAIN makes the QApplication the preview, print and progress dialogs need.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
