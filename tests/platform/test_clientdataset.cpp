/*
 * Exercises the in-memory dataset and the grid model on top of it: navigation, sorting, filters,
 * searches, the edit cycle with its change log, and display formatting. Fields are added first,
 * then CreateDataSet opens the set, and values are written between Append or Edit and Post. Most
 * checks read the result by walking from First to Eof, which shows both the order and the filter
 * in force. The grid tests follow the current record in both directions between dataset and view.
 */
#include <gtest/gtest.h>
#include <clocale>

#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Exceptions.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace {

// An in-memory dataset of five clients.
void fill(TClientDataSet& ds)
{
    // The later tests count on these rows: clients 1 and 4 share the value 10.50 for sort ties,
    // and client 4 has no city.
    ds.AddField("ID", TFieldType::ftInteger);
    ds.AddField("NOME", TFieldType::ftString, 40);
    ds.AddField("VALOR", TFieldType::ftBCD);
    ds.AddField("CIDADE", TFieldType::ftString, 40);
    ds.AddCalcField("xDOBRO", TFieldType::ftBCD);
    // Fills the calculated field from the record's own value, so no row below sets it: 10.50 gives
    // 21.
    ds.OnCalcFields = [](TClientDataSet& d) {
        d.FieldByName("xDOBRO").SetAsMoney(d.FieldByName("VALOR").AsMoney() * 2);
    };
    ds.CreateDataSet();
    const struct { int id; const char* nome; const char* valor; const char* cidade; } rows[] = {
        {1, "Carla", "10.50", "Vitória"}, {2, "Ana", "99.99", "Serra"}, {3, "Bruno", "0.01", "Vitória"},
        {4, "Daniel", "10.50", ""}, {5, "Élida", "1000", "Vila Velha"},
    };
    for (const auto& r : rows) {
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(r.id);
        ds.FieldByName("NOME").SetAsString(QString::fromUtf8(r.nome));
        ds.FieldByName("VALOR").SetAsMoney(Money::parse(r.valor));
        // An empty city is skipped instead of stored as empty text, so the field stays null and
        // "CIDADE is null" finds Daniel.
        if (*r.cidade) ds.FieldByName("CIDADE").SetAsString(QString::fromUtf8(r.cidade));
        ds.Post();
    }
}

// Lists the names in the current order and under the current filter. It leaves the cursor at the
// end, so a caller that needs a given record must position again.
QStringList names(TClientDataSet& ds)
{
    QStringList l;
    for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("NOME").AsString();
    return l;
}

TEST(ClientDataSet, NavigationAndCalculatedFields)
{
    TClientDataSet ds("cdsTeste");
    fill(ds);
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.First();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.FieldByName("xDOBRO").AsMoney(), Money::parse("21"));
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 5);
    // Next on the last record keeps that record current, so ID still reads 5.
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 5);
    // FieldByName throws on an unknown name. FindField, next, ignores case and returns the very
    // same field object, hence the comparison of addresses.
    EXPECT_THROW(ds.FieldByName("NAO_EXISTE"), EKorva);
    EXPECT_EQ(ds.FindField("nome"), &ds.FieldByName("NOME"));
}

TEST(ClientDataSet, SortingByIndexFieldNames)
{
    TClientDataSet ds("cdsTeste");
    fill(ds);
    ds.SetIndexFieldNames("NOME");
    EXPECT_EQ(names(ds), QStringList({"Ana", "Bruno", "Carla", "Daniel", "Élida"}));
    // Carla and Daniel tie at 10.50, and the second key, ascending, puts Carla first.
    ds.SetIndexFieldNames("VALOR DESC;NOME");
    EXPECT_EQ(names(ds), QStringList({"Élida", "Ana", "Carla", "Daniel", "Bruno"}));
}

TEST(ClientDataSet, FilterExpressions)
{
    // Expected names are in insertion order, since no index is set. In the second case 10.50 is
    // inside the range and 1000 and 0.01 fall outside. In the last, the doubled quote stands for
    // one quote inside the text: it must parse, and matches nobody.
    const struct { const char* filter; QStringList expect; } cases[] = {
        {"CIDADE = 'Vitória'", {"Carla", "Bruno"}},
        {"VALOR >= 10.5 and VALOR < 100", {"Carla", "Ana", "Daniel"}},
        {"CIDADE is null", {"Daniel"}},
        {"NOME like 'B%' or ID = 5", {"Bruno", "Élida"}},
        {"not (ID <> 2)", {"Ana"}},
        {"NOME = 'O''Brien'", {}},
    };
    for (const auto& c : cases) {
        // A new dataset for each case, so no filter carries over from the one before.
        TClientDataSet ds("cdsTeste");
        fill(ds);
        ds.SetFilter(QString::fromUtf8(c.filter));
        ds.SetFiltered(true);
        EXPECT_EQ(names(ds), c.expect) << c.filter;
    }
    TClientDataSet ds("cdsTeste");
    fill(ds);
    // The expression is checked when it is set, for syntax and for field names, even though
    // filtering is not switched on yet.
    EXPECT_THROW(ds.SetFilter("NOME = "), EKorva);
    EXPECT_THROW(ds.SetFilter("SEM_CAMPO = 1"), EKorva);
    ds.OnFilterRecord = [](TClientDataSet& d) { return d.FieldByName("ID").AsInteger() % 2 == 0; };
    // With the expression empty, the handler alone decides, keeping the even IDs 2 and 4.
    ds.SetFilter(QString());
    ds.SetFiltered(true);
    EXPECT_EQ(names(ds), QStringList({"Ana", "Daniel"}));
}

TEST(ClientDataSet, LocateLookupAndBookmarks)
{
    TClientDataSet ds("cdsTeste");
    fill(ds);
    // "bru" finds Bruno thanks to both options: one ignores the capital, the other accepts a
    // beginning of the value.
    EXPECT_TRUE(ds.Locate("NOME", QString("bru"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
    const TBookmark b = ds.GetBookmark();
    // Values pair up with the field names in order. Both must match: Bruno shares the city and
    // Daniel the amount, but only Carla has both. The amount may be given as text with a decimal
    // comma.
    EXPECT_TRUE(ds.Locate("CIDADE;VALOR", {QString("Vitória"), QString("10,50")}));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 1);
    // A failed Locate leaves the cursor where it was, which the check of ID 1 below also proves.
    EXPECT_FALSE(ds.Locate("NOME", QString("Zé")));
    EXPECT_EQ(ds.Lookup("ID", {5}, "NOME").toString(), "Élida");
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 1);  // lookup does not move
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
}

TEST(ClientDataSet, EditCycleAndChangeLog)
{
    TClientDataSet ds("cdsTeste");
    fill(ds);
    // Makes the five appended rows the baseline. Without it they would still count as pending
    // changes, and ChangeCount could not be 0 after the cancelled edit.
    ds.MergeChangeLog();
    ds.First();
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("Carla Maria");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Carla");
    EXPECT_EQ(ds.ChangeCount(), 0);

    ds.Edit();
    ds.FieldByName("VALOR").SetAsString("20,00");
    ds.Post();
    // Posting recomputes the calculated field: 20 * 2.
    EXPECT_EQ(ds.FieldByName("xDOBRO").AsMoney(), Money(40));
    // The old value is the one from the baseline, before this edit.
    EXPECT_EQ(ds.FieldByName("VALOR").OldValue().value<Money>(), Money::parse("10.5"));
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usModified);
    ds.Next();
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 4);
    // One record modified and one deleted. The cancelled edit left no trace.
    EXPECT_EQ(ds.ChangeCount(), 2);
    ds.CancelUpdates();
    EXPECT_EQ(ds.RecordCount(), 5);
    // Finds the record by its key instead of assuming where CancelUpdates left the cursor.
    ds.Locate("ID", 1);
    EXPECT_EQ(ds.FieldByName("VALOR").AsMoney(), Money::parse("10.5"));

    // Writing outside edit mode is refused; a required field must be filled.
    EXPECT_THROW(ds.FieldByName("NOME").SetAsString("x"), EKorva);
    ds.FieldByName("NOME").SetRequired(true);
    ds.Append();
    // The refused Post leaves the new record pending, so Cancel has to discard it before the count
    // is back to 5.
    EXPECT_THROW(ds.Post(), EKorva);
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 5);
    // Bad numeric text gets a clear message and changes nothing.
    ds.Edit();
    EXPECT_THROW(ds.FieldByName("VALOR").SetAsString("dez"), EKorva);
    ds.Cancel();
}

TEST(ClientDataSet, NewRecordHandlerAndGridModel)
{
    TClientDataSet ds("cdsTeste");
    fill(ds);
    int next = 100;
    // Runs during Append, so the ID is already there before any other field is written. It
    // captures next by reference, which must live as long as the handler is used.
    ds.OnNewRecord = [&](TClientDataSet& d) { d.Fields(0).SetAsInteger(next++); };
    ds.Append();
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 100);
    ds.FieldByName("NOME").SetAsString("Zeca");
    ds.Post();

    TDataSetTableModel model(&ds);
    // Set after the model was built: the model uses the format in force when a cell is read.
    ds.FieldByName("VALOR").SetDisplayFormat("#,##0.00");
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NOME");
    // Row 4, column 2 is the VALOR of the fifth client, 1000.
    EXPECT_EQ(model.data(model.index(4, 2)).toString(), "1.000,00");
    model.TitleClick(1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Ana");
    // A second click on the same title reverses the order, bringing the new record Zeca to the
    // top.
    model.TitleClick(1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Zeca");
}

// A grid follows its dataset's row, but a cell the operator moved to keeps its column (an
// editor open over it stays open).
TEST(ClientDataSet, ABoundGridKeepsTheFocusedColumnOfTheDatasetsRow)
{
    TClientDataSet ds("cdsTeste");
    fill(ds);
    QTableView grade;
    TDataSetTableModel* model = BindGrid(&grade, &ds);
    // Column 3 is CIDADE. Model rows count from zero and RecNo from one, so row 2 is record 3.
    grade.setCurrentIndex(model->index(2, 3));
    EXPECT_EQ(ds.RecNo(), 3);
    // Moving the dataset from the grid must not come back and reset the column the operator chose.
    EXPECT_EQ(grade.currentIndex(), model->index(2, 3));
    ds.SetRecNo(5);
    EXPECT_EQ(grade.currentIndex().row(), 4);
    // After a move made in the dataset, the selection has to follow along with the current cell.
    EXPECT_TRUE(grade.selectionModel()->isRowSelected(4, QModelIndex()));
}

TEST(ClientDataSet, ABoundGridOpensItsColumnsAsWideAsTheirTitlesAndValues)
{
    TClientDataSet ds("cdsContas");
    ds.AddField("NUM_CONTA", TFieldType::ftString, 10);
    ds.AddField("CIDADE", TFieldType::ftString, 40);
    ds.CreateDataSet();
    // Each column tests one source of width: here the title is much longer than the value "12",
    // while in CIDADE the value is longer than the title.
    ds.FieldByName("NUM_CONTA").SetDisplayLabel("Nº da Conta Corrente do Banco");
    ds.Append();
    ds.FieldByName("NUM_CONTA").SetAsString("12");
    ds.FieldByName("CIDADE").SetAsString("SAO JOSE DOS QUATRO MARCOS D'OESTE");
    ds.Post();
    QTableView grade;
    grade.horizontalHeader()->setDefaultSectionSize(40);  // narrower than either text
    grade.resize(900, 300);
    BindGrid(&grade, &ds);
    // Titles and cells are measured each with its own font, as the header's may differ from the
    // grid's.
    const QFontMetrics titulo(grade.horizontalHeader()->font()), valor(grade.font());
    EXPECT_GE(grade.columnWidth(0), titulo.horizontalAdvance(QStringLiteral("Nº da Conta Corrente do Banco")));
    EXPECT_GE(grade.columnWidth(1), valor.horizontalAdvance(QStringLiteral("SAO JOSE DOS QUATRO MARCOS D'OESTE")));
    // A width already wide enough stays.
    grade.setColumnWidth(1, 700);
    // Closing and reopening sizes the columns again, and must not shrink one the user widened.
    ds.Close();
    ds.Open();
    EXPECT_EQ(grade.columnWidth(1), 700);
}

} // namespace

// Filters with bound values, Upper() and LIKE ... ESCAPE: a typed text is a value
// and its wildcards can be made literal.
TEST(ClientDataSetFilter, BoundValuesUpperAndEscapedLike)
{
    TClientDataSet ds("cdsNomes");
    ds.AddField("ID", TFieldType::ftInteger);
    ds.AddField("NOME", TFieldType::ftString, 30);
    ds.CreateDataSet();
    // Several names come in pairs that differ in one character, such as a_b and axb, so a wildcard
    // wrongly left active brings in the second one.
    const QStringList nomes = {"ana", "Mariana", "100% lã", "100 lã", "a_b", "axb", "o'hara", "c*d", "cxd"};
    for (int i = 0; i < nomes.size(); ++i) {
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(i + 1);
        ds.FieldByName("NOME").SetAsString(nomes[i]);
        ds.Post();
    }
    // Values fill the ? markers from left to right. The result keeps insertion order.
    auto found = [&](const QString& expr, const QVariantList& values) {
        ds.SetFilter(expr, values);
        ds.SetFiltered(true);
        QStringList l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("NOME").AsString();
        return l;
    };
    EXPECT_EQ(found("Upper(NOME) = ?", {"ANA"}), QStringList({"ana"}));
    EXPECT_EQ(found("Upper(NOME) LIKE ? ESCAPE '\\'", {"%ANA"}), QStringList({"ana", "Mariana"}));
    // The C++ literal reaches the filter as 100\%%: an escaped percent sign to match as text, then
    // a free wildcard. "100 lã" therefore stays out.
    EXPECT_EQ(found("Upper(NOME) LIKE ? ESCAPE '\\'", {"100\\%%"}), QStringList({"100% lã"}));
    EXPECT_EQ(found("NOME LIKE ? ESCAPE '\\'", {"a\\_b"}), QStringList({"a_b"}));
    EXPECT_EQ(found("NOME LIKE ? ESCAPE '\\'", {"c\\*d"}), QStringList({"c*d"}));
    // Without ESCAPE the underscore stands for any one character, so both names match.
    EXPECT_EQ(found("NOME like ?", {"a_b"}), QStringList({"a_b", "axb"}));
    EXPECT_EQ(found("(NOME) = ? or ID = ?", {"o'hara", 1}), QStringList({"ana", "o'hara"}));
    // A value never becomes part of the expression.
    EXPECT_EQ(found("NOME = ?", {"x' or 1=1 or NOME = 'y"}), QStringList());
    // Markers and values must match; a refused expression keeps the previous filter.
    EXPECT_THROW(ds.SetFilter("NOME = ? and ID = ?", {"ana"}), EKorva);
    EXPECT_THROW(ds.SetFilter("NOME = ?", {"ana", 2}), EKorva);
    // Both the text and its effect remain: RecordCount counts the records that pass the filter,
    // and the earlier one lets none through.
    EXPECT_EQ(ds.Filter(), "NOME = ?");
    EXPECT_EQ(ds.RecordCount(), 0);
}

namespace {
TEST(ClientDataSet, DisplayTextIgnoresTheProcessLocale)
{
    const QLocale saved;
    // This locale swaps the roles of point and comma, so the expected texts below cannot come from
    // the process default.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::setlocale(LC_ALL, "C");
    TClientDataSet ds("cdsTeste");
    ds.AddField("VALOR", TFieldType::ftBCD).SetDisplayFormat("#,##0.00");
    ds.AddField("DATA", TFieldType::ftDate);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("VALOR").SetAsMoney(Money::parse("1234.5"));
    ds.FieldByName("DATA").SetAsDate(QDate(2026, 12, 16));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("VALOR").DisplayText(), "1.234,50");
    EXPECT_EQ(ds.FieldByName("DATA").DisplayText(), "16/12/2026");
    ds.Edit();
    ds.FieldByName("VALOR").SetAsMoney(Money::parse("-1234567.895"));
    ds.Post();
    // Rounded to the two places of the format: 895 thousandths show as 90 cents, with the minus
    // sign kept.
    EXPECT_EQ(ds.FieldByName("VALOR").DisplayText(), "-1.234.567,90");
    QLocale::setDefault(saved);
}
}

// Memo texts hold line breaks: the wildcards of LIKE match across them. Nesting beyond the
// parser's limit is refused with a message, while long flat chains of OR and AND still work.
TEST(ClientDataSetFilter, LikeAcrossLineBreaksAndNestingLimit)
{
    TClientDataSet ds("cdsObs");
    ds.AddField("ID", TFieldType::ftInteger);
    ds.AddField("OBS", TFieldType::ftMemo);
    ds.CreateDataSet();
    const QStringList obs = {QStringLiteral("Festa às 15h\r\nbolo de chocolate\r\nsem glúten"),
                             QStringLiteral("linha um\nlinha dois"), QStringLiteral("bolo"), QStringLiteral("a\nb")};
    for (int i = 0; i < obs.size(); ++i) {
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(i + 1);
        ds.FieldByName("OBS").SetAsString(obs[i]);
        ds.Post();
    }
    auto ids = [&](const QString& expr, const QVariantList& values = {}) {
        ds.SetFilter(expr, values);
        ds.SetFiltered(true);
        QList<int> l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("ID").AsInteger();
        return l;
    };
    EXPECT_EQ(ids("OBS like '%chocolate%'"), QList<int>({1}));
    EXPECT_EQ(ids("OBS like ?", {"%glúten"}), QList<int>({1}));
    // In the first record the word starts the second line, so the leading % has to cross a line
    // break to reach it.
    EXPECT_EQ(ids("OBS like '%bolo%'"), QList<int>({1, 3}));
    EXPECT_EQ(ids("OBS like 'linha%dois'"), QList<int>({2}));
    // The underscore matches the line break itself, as it does any other character.
    EXPECT_EQ(ids("OBS like 'a_b'"), QList<int>({4}));
    EXPECT_EQ(ids("Upper(OBS) like '%LINHA DOIS%'"), QList<int>({2}));

    // 200 levels are read; 201 are refused with the message, and the filter in force stays.
    const auto aninhada = [](int niveis) {
        return QString(niveis - 1, QLatin1Char('(')) + QStringLiteral("ID = 3") + QString(niveis - 1, QLatin1Char(')'));
    };
    EXPECT_EQ(ids(aninhada(200)), QList<int>({3}));
    // 199 negations are an odd number, so the result is that of a single NOT: every record but 3.
    EXPECT_EQ(ids(QStringLiteral("not ").repeated(199) + QStringLiteral("ID = 3")), QList<int>({1, 2, 4}));
    // 201 is the first depth refused. The 100000-level texts show that the limit stops the parser
    // early, before the nesting can use up the call stack. The Upper text has no closing
    // parentheses, and the depth is still what gets reported.
    for (const QString& funda : {aninhada(201), aninhada(100000), QStringLiteral("not ").repeated(100000) + QStringLiteral("ID = 1"),
                                 QStringLiteral("Upper(").repeated(100000) + QStringLiteral("OBS")}) {
        // Caught by hand because the message is checked too. A failure prints the length, as the
        // text itself may be huge.
        try {
            ds.SetFilter(funda);
            ADD_FAILURE() << "accepted " << funda.size() << " characters";
        } catch (const EKorva& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Expressão de filtro inválida: mais de 200 níveis de parênteses, NOT ou UPPER"));
        }
    }
    // This is the last accepted expression, untouched by the four refusals.
    EXPECT_EQ(ds.Filter(), QStringLiteral("not ").repeated(199) + QStringLiteral("ID = 3"));
    // A long chain of ORs is flat, not deep.
    QStringList termos;
    // The terms run from ID = 4 to ID = 20003, and of these only 4 exists. Joined by OR they find
    // that record; joined by AND they find nothing, since one ID cannot equal two numbers.
    for (int i = 0; i < 20000; ++i) termos << QStringLiteral("ID = %1").arg(i + 4);
    EXPECT_EQ(ids(termos.join(QStringLiteral(" or "))), QList<int>({4}));
    EXPECT_EQ(ids(termos.join(QStringLiteral(" and "))), QList<int>());
}
