// Monday and Tuesday of the walked week, and the restart at its end.
//
// Monday: the office sets the program up — its city, the company completed, the chart of
// accounts, a salesperson (with the region every salesperson gets), the client type, a client
// with two children, a supplier, a hall, a theme, an event type, an extra menu item in its unit
// and a package with its price row. Tuesday: a booking on the calendar, the order made from
// it with the extra menu item and the first child as honoree, its closing into cash and
// instalments, the order sheet and the contract printed. The restart: the program opens on
// the completed company, the client looked up by name shows the week's order and the
// instalments still owed (Friday's with the numbers the bank was sent), and Thursday's sale
// is among that day's receipts.
#include "tests/app/SemanaFixture.h"

#include <QLabel>
#include <QLineEdit>

#include "events/uCalendarioAgendaTipoAcao.h"
#include "platform/DocumentoTexto.h"
#include "events/uCalendarioDaAgendaEventos.h"
#include "shell/uPrincipal.h"
#include "shell/base/uFormBase.h"
#include "platform/ClientDataSet.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The cell of a day in a month calendar's table: the first cell showing the day number for
// the first half of the month (the days of the month before show only large numbers), the
// last one for the second half.
QModelIndex celulaDoDia(QTableView* tabela, int dia)
{
    QModelIndex achada;
    const QAbstractItemModel* m = tabela->model();
    // The table holds six weeks, so a number can show twice. Day 5 appears again among the days of
    // the following month, and day 28 may already appear among the days of the month before. The
    // scan runs row by row, which makes "first" and "last" follow the calendar's own order.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            if (m->data(i).toString() != QString::number(dia)) continue;
            // For a day below 15 the first match is kept and later ones are ignored; from 15 on
            // every match overwrites the one before. If no cell shows the number the index stays
            // invalid, and the caller has to test it before clicking.
            if (dia < 15 && !achada.isValid()) achada = i;
            if (dia >= 15) achada = i;
        }
    return achada;
}

// The texts a grid shows in the column of `titulo`, top to bottom (empty titulo: the titles).
QStringList ColunaDe(const QTableView* grade, const QString& titulo)
{
    const QAbstractItemModel* m = grade->model();
    QStringList r;
    // A grid without a model gives an empty list, the same answer as a column with no rows.
    if (!m) return r;
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString t = m->headerData(c, Qt::Horizontal).toString();
        // If two columns carry the same title, the last one is used, because the loop goes on
        // after a match.
        if (titulo.isEmpty()) r << t;
        else if (t == titulo) coluna = c;
    }
    if (titulo.isEmpty()) return r;
    // A missing column comes back as one readable entry instead of an empty list. A comparison
    // with the expected values then fails with the title in its message, and a check for an empty
    // column cannot pass by accident.
    if (coluna < 0) return {QStringLiteral("<no column %1>").arg(titulo)};
    for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, coluna).data().toString();
    return r;
}

// The cell of a grid in the column titled `coluna`, on the first row whose column `chave`
// shows `texto` (invalid when there is none).
QModelIndex CelulaDe(const QTableView* grade, const QString& chave, const QString& texto, const QString& coluna)
{
    const QAbstractItemModel* m = grade->model();
    int c = -1, k = -1;
    // The null test sits in the loop conditions, so a grid without a model falls through to the
    // invalid index at the end. The two titles are tested separately, so the key column and the
    // wanted column may be the same one.
    for (int i = 0; m && i < m->columnCount(); ++i) {
        const QString t = m->headerData(i, Qt::Horizontal).toString();
        if (t == coluna) c = i;
        if (t == chave) k = i;
    }
    // Only the cell's text is trimmed, not `texto`, so callers pass it without surrounding blanks.
    // Both columns must have been found, otherwise no row is looked at.
    for (int r = 0; m && c >= 0 && k >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, k).data().toString().trimmed() == texto) return m->index(r, c);
    return {};
}

// What the label of this objectName under `raiz` shows.
QString TextoDe(QWidget* raiz, const QString& nome)
{
    const QLabel* l = raiz->findChild<QLabel*>(nome);
    // The marker text makes a renamed or absent label fail the caller's comparison with its name
    // shown, with no null pointer to follow.
    return l ? l->text() : QStringLiteral("<no label %1>").arg(nome);
}

}  // namespace

// Works through the registration pages in dependency order, since later forms pick earlier records
// by name: the accounts before the general settings, the client type and salesperson before the
// client, the unit before the menu item. After each save the row is read back from the database
// and its id kept in `s`, where the following days find it. A failed ASSERT leaves this method at
// once, so the ids after that point stay unset.
void SemanaDoBuffet::Segunda(Semana& s)
{
    Amanhece(0);
    // The first start opened the company's page itself: the company has no tax regime yet.
    EXPECT_TRUE(Avisos().contains(QStringLiteral("Atenção...\nAbra a tela de cadastro de Empresa e marque o Tipo de Regime para continuar.")));
    // The page has to be there before it is asked for by index; the ASSERT stops the method if
    // nothing was opened.
    ASSERT_EQ(Principal().PageCount(), 1);
    QWidget* empresa = Principal().PageForm(Principal().ActivePage());
    ASSERT_TRUE(empresa);
    // The class is compared by its meta-object name, which needs neither the form's header nor a
    // cast.
    ASSERT_STREQ(empresa->metaObject()->className(), "TfCadEmpresa");
    // The new database holds the IBGE municipalities: the company's city is there, with its
    // state and IBGE code, without the maker's reference server. The operator closes the page
    // and opens it again from the ribbon.
    Clica(empresa, QStringLiteral("Sair"));
    // No page may be left here, so that the one the ribbon opens next is a new page and not the
    // one from the start.
    ASSERT_EQ(Principal().PageCount(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from MUNICIPIO")).toInt(), 5571);
    // The search goes by the accented, mixed-case name, while NOME holds the same city in
    // capitals. Exactly one row is required because its id becomes the expected city of the
    // company, salesperson, client and supplier.
    const auto cidade = Linhas(QStringLiteral("select ID, NOME, UF, CD_FEDERAL from MUNICIPIO where NOMEACENTUADO = 'Campinas'"));
    ASSERT_EQ(cidade.size(), 1u);
    EXPECT_EQ(cidade[0][0].toInt(), 3509502);
    EXPECT_EQ(cidade[0][1].toString().trimmed(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(cidade[0][2].toString().trimmed(), QStringLiteral("SP"));
    EXPECT_EQ(cidade[0][3].toInt(), 3509502);
    s.municipio = cidade[0][0].toInt();

    // The company completed.
    empresa = AbreNaFaixa(QStringLiteral("Empresa"));
    ASSERT_TRUE(empresa);
    // The company row already exists, so it is changed and not inserted; the query after the save
    // still expects a single row in EMPRESA.
    Clica(empresa, QStringLiteral("Alterar"));
    Digita(empresa, QStringLiteral("Nome Fantasia"), QStringLiteral("Buffet Alegria"));
    Digita(empresa, QStringLiteral("Razão Social"), QStringLiteral("Alegria Festas Infantis Ltda"));
    Digita(empresa, QStringLiteral("Endereço"), QStringLiteral("Rua das Flores"));
    Digita(empresa, QStringLiteral("Número"), QStringLiteral("120"));
    Digita(empresa, QStringLiteral("Bairro"), QStringLiteral("Centro"));
    // The state is not typed anywhere on this page. The check below for "SP" therefore shows that
    // it came with the chosen municipality.
    Digita(empresa, QStringLiteral("Selecione o Municipio"), QStringLiteral("Campinas"));
    Digita(empresa, QStringLiteral("CEP"), QStringLiteral("13015-000"));
    // The number has correct check digits, and a replacement should too. With the CNPJ weights its
    // first twelve digits add up to 102; 102 mod 11 is 3, and 11 - 3 gives the 8. The second sum
    // is 120, whose remainder 10 gives the 1.
    Digita(empresa, QStringLiteral("CNPJ"), QStringLiteral("11.222.333/0001-81"));
    Digita(empresa, QStringLiteral("Inscrição Estadual"), QStringLiteral("244.123.456.119"));
    // The tax regime is on this tab and is the field the warning at the first start asked for.
    // `Reinicio` relies on it being saved: it expects no page to open by itself.
    Aba(empresa, QStringLiteral("Configurações NF-e / NFC-e ( Funcional Vendas )"));
    Digita(empresa, QStringLiteral("Tipo do Regime ( CRT )"), QStringLiteral("Simples Nacional"));
    Clica(empresa, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    Clica(empresa, QStringLiteral("Sair"));
    ASSERT_EQ(Principal().PageCount(), 0);
    const auto e = Linhas(QStringLiteral("select ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CEP, CNPJ, TIPO_REGIME from EMPRESA"));
    ASSERT_EQ(e.size(), 1u);
    s.empresa = e[0][0].toInt();
    // The names were typed in mixed case and are expected in capitals. Not every form does this:
    // the accounts, theme, event type, menu item and package below keep the case they were typed
    // in.
    EXPECT_EQ(e[0][1].toString().trimmed(), QStringLiteral("BUFFET ALEGRIA"));
    EXPECT_EQ(e[0][2].toString().trimmed(), QStringLiteral("ALEGRIA FESTAS INFANTIS LTDA"));
    EXPECT_EQ(e[0][3].toInt(), s.municipio);
    EXPECT_EQ(e[0][4].toString().trimmed(), QStringLiteral("SP"));
    EXPECT_EQ(e[0][6].toString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(e[0][7].toString().trimmed(), QStringLiteral("S"));

    // The chart of accounts: a level with an income account and an expense account under it.
    QWidget* plano = AbreNaFaixa(QStringLiteral("Plano de Contas"));
    ASSERT_TRUE(plano);
    // The level comes first, so that it exists before the two accounts under it. `nivel` and
    // `tipo` are captions to click, not text to type, and must match the page's wording exactly,
    // including the unaccented "Nivel" and "Analitico".
    const struct {
        const char* conta;
        const char* descricao;
        const char* nivel;
        const char* tipo;
    } contas[] = {{"01.00.00.00.00", "Receitas e Despesas", "Apenas Nivel", "Sintético"},
                  {"01.01.00.00.00", "Receita de Festas", "Sinal positivo ( + ) Contas de Crédito", "Analitico"},
                  {"01.02.00.00.00", "Despesas com Fornecedores", "Sinal negativo ( - ) Contas de Débito", "Analitico"}};
    for (const auto& c : contas) {
        SCOPED_TRACE(c.conta);
        Clica(plano, QStringLiteral("Incluir"));
        Digita(plano, QStringLiteral("Código da Conta"), QString::fromLatin1(c.conta));
        // The accented texts are decoded as UTF-8; Latin-1 would split each accented letter into
        // two characters, and the captions would no longer match. The account code is plain ASCII,
        // so either decoding gives the same result.
        Digita(plano, QStringLiteral("Descrição"), QString::fromUtf8(c.descricao));
        Clica(plano, QString::fromUtf8(c.nivel));
        Clica(plano, QString::fromUtf8(c.tipo));
        Clica(plano, QStringLiteral("Salvar"));
        EXPECT_EQ(Avisos(), QStringList());
    }
    Clica(plano, QStringLiteral("Sair"));
    // Sorting by code fixes the positions whatever ids were given: p[0] is the level, p[1] the
    // income account and p[2] the expense account. Rows with an id of zero or below are left out,
    // so the count of three covers only the accounts entered here.
    const auto p = Linhas(QStringLiteral("select CONTA, DESCRICAO, SINAL, TIPO, ID from PLANO_CONTA where ID_EMPRESA = ? and ID > 0 order by CONTA"),
                          {s.empresa});
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1][1].toString().trimmed(), QStringLiteral("Receita de Festas"));
    EXPECT_EQ(p[0][2].toString().trimmed(), QStringLiteral("n"));
    EXPECT_EQ(p[1][2].toString().trimmed(), QStringLiteral("+"));
    EXPECT_EQ(p[2][2].toString().trimmed(), QStringLiteral("-"));
    EXPECT_EQ(p[0][3].toString().trimmed(), QStringLiteral("S"));
    EXPECT_EQ(p[1][3].toString().trimmed(), QStringLiteral("A"));
    // The income account is checked again in the general settings and on Tuesday, when the cash
    // part of the order must be posted to it.
    s.contaReceita = p[1][4].toInt();
    s.contaDespesa = p[2][4].toInt();

    // The buffet's own document and payment types (cash, cheques, cards, wallet, instalments).
    // Asked first (answered yes), then done.
    ASSERT_EQ(AbreNaFaixa(QStringLiteral("Dados Padrão Buffet")), nullptr);
    const QStringList padrao = Avisos();
    // The count is asserted before the list is indexed. The first entry is the question and the
    // second the result; the question is matched by its beginning only.
    ASSERT_EQ(padrao.size(), 2) << padrao.join('|').toStdString();
    EXPECT_TRUE(padrao[0].startsWith(QStringLiteral("Definir os dados padrão do Buffet?\nOs Tipos de Documento e os Tipos de Pagamento")))
        << padrao[0].toStdString();
    EXPECT_EQ(padrao[1], QStringLiteral("Processo de definir o padrão feita com sucesso."));
    // Tuesday relies on this id: the instalments of the closed order are expected with document
    // type 7, and the order sheet prints this description beside them.
    EXPECT_EQ(Valor(QStringLiteral("select DESCRICAO from TIPODOCUMENTO where ID = 7")).toString().trimmed(), QStringLiteral("DOC. CREDIÁRIO"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from TIPOPAGAMENTO")).toInt(), 12);

    // The general settings name the accounts that receipts and payments post to, and the
    // supervisor's password.
    QWidget* gerais = AbreNaFaixa(QStringLiteral("Parâmetros Gerais"));
    ASSERT_TRUE(gerais);
    Clica(gerais, QStringLiteral("Alterar"));
    // Whatever the page said on entering edit mode is read and dropped here. The check after the
    // save can then expect the save's own message and nothing else.
    Avisos();
    Aba(gerais, QStringLiteral("Configura Plano de Contas"));
    // Five settings share the two accounts entered above and are chosen by description. The labels
    // must match the form exactly, as each is used to find its field.
    const struct {
        const char* rotulo;
        const char* conta;
    } fixas[] = {{"Fixa Plano de Contas para Pagamentos de Contas a Receber", "Receita de Festas"},
                 {"Fixa Plano de Contas para Pagamentos de Contas a Pagar", "Despesas com Fornecedores"},
                 {"Fixa Plano de Contas para Pagamento de Cheque Devolvido", "Receita de Festas"},
                 {"Fixa Plano de Contas para Vendas À Vista", "Receita de Festas"},
                 {"Fixa Plano de Contas para Vendas À Prazo", "Receita de Festas"}};
    for (const auto& f : fixas) Digita(gerais, QString::fromUtf8(f.rotulo), QString::fromUtf8(f.conta));
    Aba(gerais, QStringLiteral("Gerais"));
    // The password is typed alike in both fields. It comes from `s`, so that later steps can use
    // the same value.
    Digita(gerais, QStringLiteral("Senha"), s.senhaSupervisor);
    Digita(gerais, QStringLiteral("Confirmação"), s.senhaSupervisor);
    Clica(gerais, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Informações salvas com sucesso !!!")});
    Clica(gerais, QStringLiteral("Sair"));
    const auto cg = Linhas(QStringLiteral("select CONTA_RECEBER_ID_PLANO_CONTA, CONTA_PAGAR_ID_PLANO_CONTA, SENHA_MASTER "
                                          "from CONFIGURACOES_GERAIS where ID_EMPRESA = ?"),
                           {s.empresa});
    ASSERT_EQ(cg.size(), 1u);
    // Two of the five settings are read back, one per account. They must hold the account's id,
    // although the description was what was typed.
    EXPECT_EQ(cg[0][0].toInt(), s.contaReceita);
    EXPECT_EQ(cg[0][1].toInt(), s.contaDespesa);
    // The column must not contain the password as it was typed. The check says nothing about what
    // form the stored value takes.
    EXPECT_FALSE(cg[0][2].toString().contains(s.senhaSupervisor));

    // The salesperson; every salesperson gets a region of their own when first saved.
    QWidget* vendedor = AbreNaFaixa(QStringLiteral("Vendedor"));
    ASSERT_TRUE(vendedor);
    Clica(vendedor, QStringLiteral("Incluir"));
    Digita(vendedor, QStringLiteral("Nome"), QStringLiteral("Carla Mendes"));
    Digita(vendedor, QStringLiteral("Endereço"), QStringLiteral("Rua Barão de Jaguara"));
    Digita(vendedor, QStringLiteral("Número"), QStringLiteral("900"));
    Digita(vendedor, QStringLiteral("Bairro"), QStringLiteral("Centro"));
    Digita(vendedor, QStringLiteral("Selecione o Municipio"), QStringLiteral("Campinas"));
    Digita(vendedor, QStringLiteral("CEP"), QStringLiteral("13015-001"));
    Digita(vendedor, QStringLiteral("CPF"), QStringLiteral("529.982.247-25"));
    Digita(vendedor, QStringLiteral("Dt.Nascimento"), QStringLiteral("12/05/1990"));
    // Amounts are typed with the Brazilian decimal comma; "5,00" has to come back from the
    // database as the number 5.0, not 500.
    Digita(vendedor, QStringLiteral("% Comissão"), QStringLiteral("5,00"));
    Digita(vendedor, QStringLiteral("Celular 1"), QStringLiteral("(19)98765-4321"));
    Clica(vendedor, QStringLiteral("Salvar"));
    // The save gives the new salesperson its default region, with no warning that it has none.
    EXPECT_EQ(Avisos(), QStringList{});
    Clica(vendedor, QStringLiteral("Sair"));
    const auto v = Linhas(QStringLiteral("select ID, NOME, ID_MUNICIPIO, CPF, COMISSAO from VENDEDOR where ID_EMPRESA = ?"), {s.empresa});
    // One row for this company is required, because its id is used right away to look up the
    // region and later to check the client and the booking.
    ASSERT_EQ(v.size(), 1u);
    s.vendedor = v[0][0].toInt();
    EXPECT_EQ(v[0][1].toString().trimmed(), QStringLiteral("CARLA MENDES"));
    EXPECT_EQ(v[0][2].toInt(), s.municipio);
    EXPECT_EQ(v[0][3].toString(), QStringLiteral("529.982.247-25"));
    EXPECT_DOUBLE_EQ(v[0][4].toDouble(), 5.0);
    const auto r = Linhas(QStringLiteral("select ID, DESCRICAO from VENDEDOR_REGIAO where ID_VENDEDOR = ? and ID_EMPRESA = ?"), {s.vendedor, s.empresa});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1].toString().trimmed(), QStringLiteral("REGIAO PADRAO DO VENDEDOR: CARLA MENDES"));
    s.regiao = r[0][0].toInt();

    // The client type the client form asks for.
    QWidget* tipo = AbreNaFaixa(QStringLiteral("Tipo do Cliente"));
    ASSERT_TRUE(tipo);
    Clica(tipo, QStringLiteral("Incluir"));
    Digita(tipo, QStringLiteral("Descrição"), QStringLiteral("Pessoa Física"));
    Clica(tipo, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    Clica(tipo, QStringLiteral("Sair"));
    // The client form needs a type to choose, so a missing one stops the method here and not
    // halfway through that form.
    ASSERT_EQ(Valor(QStringLiteral("select count(*) from CLIENTETIPO")).toInt(), 1);

    // The client, then the two children on the client's "Filhos" tab.
    QWidget* cliente = AbreNaFaixa(QStringLiteral("Cliente"));
    ASSERT_TRUE(cliente);
    Clica(cliente, QStringLiteral("Incluir"));
    // Part of a description is enough for the lookup fields: "Pessoa" stands for "Pessoa Física",
    // and further down "Carla" for the salesperson. This works while only one entry fits, so a
    // second record with the same beginning would make the choice unclear.
    Digita(cliente, QStringLiteral("Selecione o Tipo do Cliente"), QStringLiteral("Pessoa"));
    Digita(cliente, QStringLiteral("Nome"), QStringLiteral("Ana Maria Souza"));
    Digita(cliente, QStringLiteral("Endereço"), QStringLiteral("Avenida Norte-Sul"));
    Digita(cliente, QStringLiteral("Numero"), QStringLiteral("455"));
    Digita(cliente, QStringLiteral("Bairro"), QStringLiteral("Cambuí"));
    Digita(cliente, QStringLiteral("CEP"), QStringLiteral("13025-320"));
    Digita(cliente, QStringLiteral("Selecione o Municipio"), QStringLiteral("Campinas"));
    // The phone is typed as bare digits and stored in the field's format: 19991234567 is the area
    // code 19 followed by 991234567, and the check below expects "(019)99123-4567".
    Digita(cliente, QStringLiteral("Celular 1"), QStringLiteral("19991234567"));
    Digita(cliente, QStringLiteral("e-mail 1"), QStringLiteral("ana.souza@exemplo.com.br"));
    Digita(cliente, QStringLiteral("Selecione o Vendedor padrão do Cliente"), QStringLiteral("Carla"));
    Digita(cliente, QStringLiteral("Sexo"), QStringLiteral("Feminino"));
    Digita(cliente, QStringLiteral("Estado Civil"), QStringLiteral("Casado(a)"));
    Digita(cliente, QStringLiteral("Dt.Nascimento"), QStringLiteral("23/08/1988"));
    Digita(cliente, QStringLiteral("CPF"), QStringLiteral("111.444.777-35"));
    Clica(cliente, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    const auto c = Linhas(QStringLiteral("select ID, NOME, RAZAO, ID_VENDEDOR, ID_MUNICIPIO, UF, CPF, DTNASCIMENTO, SEXO, CELULAR1 from CLIENTE"));
    ASSERT_EQ(c.size(), 1u);
    s.cliente = c[0][0].toInt();
    EXPECT_EQ(c[0][1].toString().trimmed(), QStringLiteral("ANA MARIA SOUZA"));
    // Neither this name nor the state was typed. RAZAO is expected to repeat the client's name,
    // and UF to follow from the chosen city.
    EXPECT_EQ(c[0][2].toString().trimmed(), QStringLiteral("ANA MARIA SOUZA"));
    EXPECT_EQ(c[0][3].toInt(), s.vendedor);
    EXPECT_EQ(c[0][4].toInt(), s.municipio);
    EXPECT_EQ(c[0][5].toString().trimmed(), QStringLiteral("SP"));
    EXPECT_EQ(c[0][6].toString(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(c[0][7].toDate(), QDate(1988, 8, 23));
    EXPECT_EQ(c[0][8].toString().trimmed(), QStringLiteral("Feminino"));
    EXPECT_EQ(c[0][9].toString(), QStringLiteral("(019)99123-4567"));

    // The saved client is the one row of the list; viewing it shows every tab of the record.
    Clica(cliente, QStringLiteral("Visualizar"));
    Aba(cliente, QStringLiteral("Filhos"));
    // The children are listed by ascending birth date, which must stay so: the query below sorts
    // by that date and compares row i with entry i. Pedro (2019) is entry 0, the child that
    // Tuesday uses as honoree, with 14 June 2019 written out again there.
    const struct {
        const char* nome;
        QDate nascimento;
        const char* sexo;
    } filhos[] = {{"Pedro Souza", QDate(2019, 6, 14), "Masculino"}, {"Julia Souza", QDate(2021, 9, 2), "Feminino"}};
    for (const auto& f : filhos) {
        SCOPED_TRACE(f.nome);
        // The handler is registered before the click that brings up the dialog, because it fills
        // in and closes the dialog while that click is being handled. It captures by reference,
        // which holds because `f` lives until the end of this pass of the loop.
        AoAbrir([&](QDialog& d) {
            Digita(&d, QStringLiteral("Nome do Filho(a)"), QString::fromLatin1(f.nome));
            Digita(&d, QStringLiteral("Data do Nascimento"), f.nascimento.toString(QStringLiteral("dd/MM/yyyy")));
            Clica(&d, QString::fromLatin1(f.sexo));
            Clica(&d, QStringLiteral("Gravar"));
        });
        Clica(cliente, QStringLiteral("btnInserirFilho"));
        EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Registro inserido com sucesso.")});
        // Kept in capitals, the form in which the database returns the name. Both the lookup on
        // the honoree dialog and the printed texts are compared with it.
        s.filhos << QString::fromLatin1(f.nome).toUpper();
    }
    Clica(cliente, QStringLiteral("Sair"));
    const auto fl = Linhas(QStringLiteral("select NOME, DTNASCFILHOS, SEXO from CLIENTEFILHOS where ID_CLIENTE = ? order by DTNASCFILHOS"), {s.cliente});
    ASSERT_EQ(fl.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fl[i][0].toString().trimmed(), s.filhos[i]);
        EXPECT_EQ(fl[i][1].toDate(), filhos[i].nascimento);
        EXPECT_EQ(fl[i][2].toString().trimmed(), QString::fromLatin1(filhos[i].sexo));
    }

    // The supplier of the party decorations.
    QWidget* fornecedor = AbreNaFaixa(QStringLiteral("Fornecedor"));
    ASSERT_TRUE(fornecedor);
    Clica(fornecedor, QStringLiteral("Incluir"));
    Digita(fornecedor, QStringLiteral("Nome Fantasia"), QStringLiteral("Balões e Cia"));
    Digita(fornecedor, QStringLiteral("Razão Social"), QStringLiteral("Balões e Companhia Decorações Ltda"));
    Digita(fornecedor, QStringLiteral("Endereço"), QStringLiteral("Rua Conceição"));
    Digita(fornecedor, QStringLiteral("Numero"), QStringLiteral("77"));
    Digita(fornecedor, QStringLiteral("Bairro"), QStringLiteral("Centro"));
    Digita(fornecedor, QStringLiteral("CEP"), QStringLiteral("13010-050"));
    Digita(fornecedor, QStringLiteral("Selecione o Municipio"), QStringLiteral("Campinas"));
    // The kind of person is chosen before the CNPJ is typed; keep that order when fields are
    // added.
    Clica(fornecedor, QStringLiteral("Pessoa Juridica"));
    Digita(fornecedor, QStringLiteral("CNPJ"), QStringLiteral("45.723.174/0001-10"));
    Digita(fornecedor, QStringLiteral("Telefone 1"), QStringLiteral("(19)3232-4455"));
    Clica(fornecedor, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    Clica(fornecedor, QStringLiteral("Sair"));
    const auto fo = Linhas(QStringLiteral("select ID, NOMEFANTASIA, CNPJ, ID_MUNICIPIO from FORNECEDOR"));
    ASSERT_EQ(fo.size(), 1u);
    s.fornecedor = fo[0][0].toInt();
    // Capitals must cover accented letters too: "Balões" has to be stored as "BALÕES", not with a
    // small "õ" left in it.
    EXPECT_EQ(fo[0][1].toString().trimmed(), QStringLiteral("BALÕES E CIA"));
    EXPECT_EQ(fo[0][2].toString(), QStringLiteral("45.723.174/0001-10"));
    EXPECT_EQ(fo[0][3].toInt(), s.municipio);

    // The hall, the theme and the event type.
    QWidget* salao = AbreNaFaixa(QStringLiteral("Local / Salão do Evento"));
    ASSERT_TRUE(salao);
    Clica(salao, QStringLiteral("Incluir"));
    Digita(salao, QStringLiteral("Descrição do Local / Salão"), QStringLiteral("Salão Arco-Íris"));
    Digita(salao, QStringLiteral("Endereço"), QStringLiteral("Rua das Flores"));
    Digita(salao, QStringLiteral("Numero"), QStringLiteral("120"));
    Digita(salao, QStringLiteral("Selecione o Municipio"), QStringLiteral("Campinas"));
    Clica(salao, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    Clica(salao, QStringLiteral("Sair"));
    // The hall is searched for by its description in capitals, accents included. Zero would mean
    // that no such row was read, which the check below turns into a failure.
    s.salao = Valor(QStringLiteral("select ID from EVENTOS_LOCAL_SALAO where DESCRICAO_LOCAL = 'SALÃO ARCO-ÍRIS'")).toInt();
    EXPECT_GT(s.salao, 0);

    // These two forms differ only in captions and table, so one loop serves both. `id` points into
    // `s`, and the last statement of the loop writes the new key through it, straight into
    // `s.tema` or `s.tipoEvento`.
    const struct {
        const char* botao;
        const char* rotulo;
        const char* texto;
        const char* tabela;
        int* id;
    } simples[] = {{"Tema do Evento", "Descrição do Tema", "Fundo do Mar", "EVENTOS_TEMA", &s.tema},
                   {"Tipo de Evento", "Descrição do Evento", "Aniversário Infantil", "EVENTOS_TIPO_EVENTO", &s.tipoEvento}};
    for (const auto& t : simples) {
        SCOPED_TRACE(t.botao);
        QWidget* f = AbreNaFaixa(QString::fromUtf8(t.botao));
        ASSERT_TRUE(f);
        Clica(f, QStringLiteral("Incluir"));
        Digita(f, QString::fromUtf8(t.rotulo), QString::fromUtf8(t.texto));
        Clica(f, QStringLiteral("Salvar"));
        EXPECT_EQ(Avisos(), QStringList());
        Clica(f, QStringLiteral("Sair"));
        // A table name cannot be bound as an SQL parameter, so it is put into the text from the
        // fixed list above; the company id is bound as usual.
        const auto l = Linhas(QStringLiteral("select ID, DESCRICAO from %1 where ID_EMPRESA = ?").arg(QString::fromLatin1(t.tabela)), {s.empresa});
        // Both the check below and the write through the pointer use the first row, so the method
        // stops here unless there is exactly one.
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0][1].toString().trimmed(), QString::fromUtf8(t.texto));
        *t.id = l[0][0].toInt();
    }

    // The extra menu item, in a unit of its own.
    QWidget* unidade = AbreNaFaixa(QStringLiteral("Unidade Medida Cardápio"));
    ASSERT_TRUE(unidade);
    Clica(unidade, QStringLiteral("Incluir"));
    Digita(unidade, QStringLiteral("Unidade de Medida"), QStringLiteral("Cento"));
    Clica(unidade, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    Clica(unidade, QStringLiteral("Sair"));
    QWidget* cardapio = AbreNaFaixa(QStringLiteral("Cardápio Adicional Buffet"));
    ASSERT_TRUE(cardapio);
    Clica(cardapio, QStringLiteral("Incluir"));
    Digita(cardapio, QStringLiteral("Descrição do Cardápio"), QStringLiteral("Salgados Especiais"));
    // Typed with a point for thousands and a comma for decimals; the check below expects 1180.00.
    // Tuesday's order total and the contract both depend on this price.
    Digita(cardapio, QStringLiteral("Valor"), QStringLiteral("1.180,00"));
    Digita(cardapio, QStringLiteral("Unidade de Medida"), QStringLiteral("Cento"));
    Clica(cardapio, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    Clica(cardapio, QStringLiteral("Sair"));
    // The amount is cast to text, so the comparison covers the exact decimals and not a rounded
    // floating-point number. The inner join returns the item only if it really points to a unit.
    const auto ca = Linhas(QStringLiteral("select C.ID, C.DESCRICAO, cast(C.VALOR as varchar(20)), U.UNIDADE_MEDIDA from BUFFET_INF_CARDAPIO C "
                                          "join BUFFET_INF_UNIDADE U on U.ID = C.ID_UNIDADE where C.ID_EMPRESA = ?"),
                           {s.empresa});
    ASSERT_EQ(ca.size(), 1u);
    s.cardapioAdicional = ca[0][0].toInt();
    EXPECT_EQ(ca[0][1].toString().trimmed(), QStringLiteral("Salgados Especiais"));
    EXPECT_EQ(ca[0][2].toString(), QStringLiteral("1180.00"));
    EXPECT_EQ(ca[0][3].toString().trimmed(), QStringLiteral("Cento"));

    // The package and its price row.
    QWidget* pacote = AbreNaFaixa(QStringLiteral("Pacotes do Buffet"));
    ASSERT_TRUE(pacote);
    Clica(pacote, QStringLiteral("Incluir"));
    Digita(pacote, QStringLiteral("Nome do Pacote"), QStringLiteral("Pacote Diamante"));
    Digita(pacote, QStringLiteral("Descrição da Cortesia"), QStringLiteral("Bolo de dois andares"));
    Digita(pacote, QStringLiteral("Descrição da Duração"), QStringLiteral("4 horas"));
    // The price row is entered in a dialog of its own. Its 60 paying guests become the order's
    // number of guests on Tuesday, where the row is chosen by the text "Pagantes: 60".
    AoAbrir([this](QDialog& d) {
        Digita(&d, QStringLiteral("Pagantes"), QStringLiteral("60"));
        Digita(&d, QStringLiteral("Descrição do Período"), QStringLiteral("Sábado à tarde"));
        Digita(&d, QStringLiteral("Valor Pacote"), QStringLiteral("6.850,00"));
        Clica(&d, QStringLiteral("Gravar"));
    });
    Clica(pacote, QStringLiteral("INSERIR PREÇO"));
    EXPECT_EQ(Avisos(), QStringList());
    // Saving is done only if the page still offers the button. Inserting the price may already
    // have stored the package, and then there is nothing left to save.
    if (QAbstractButton* salvar = Botao(pacote, QStringLiteral("Salvar"))) Clica(salvar);
    EXPECT_EQ(Avisos(), QStringList());
    // What the package holds, on its items tab.
    if (!qobject_cast<TfFormBase*>(pacote)->NaPaginaCadastro()) Clica(pacote, QStringLiteral("Visualizar"));
    Aba(pacote, QStringLiteral("Itens do Pacote"));
    // An empty package announces itself when the tab is opened. Reading the message here also
    // clears it, so that each insertion below can expect no message at all.
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Aviso : \"Itens do Pacote\"\nEste Pacote ainda não contem Itens relacionados.")});
    for (const char* item : {"Salgados variados (12 tipos)", "Doces finos e bolo", "Refrigerantes e sucos à vontade"}) {
        // A handler is registered anew for each item, as each insertion opens its own dialog.
        // `item` is captured by value. The first of the three texts must later appear on the order
        // sheet and in the contract.
        AoAbrir([this, item](QDialog& d) {
            Digita(&d, QStringLiteral("Descrição do Item"), QString::fromUtf8(item));
            Clica(&d, QStringLiteral("Gravar"));
        });
        Clica(pacote, QStringLiteral("sbInserir"));
        EXPECT_EQ(Avisos(), QStringList());
    }
    Clica(pacote, QStringLiteral("Sair"));
    // The highest id is the package just saved, the only one entered in this method. The count
    // shows that each of the three dialogs stored one item.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from BUFFET_INF_PACOTES_ITENS where ID_BUFFET_INF_PACOTES = ?"),
                    {Valor(QStringLiteral("select max(ID) from BUFFET_INF_PACOTES"))})
                  .toInt(),
              3);
    // The join gives one row per price, so a single row proves both one package and one price row.
    // Their two ids are kept separately because the order refers to each of them.
    const auto pc = Linhas(QStringLiteral("select P.ID, P.NOME_PACOTE, R.ID, R.DESCRICAO_PERIODO, cast(R.VALOR as varchar(20)), R.PAGANTES "
                                          "from BUFFET_INF_PACOTES P join BUFFET_INF_PACOTES_PRECOS R on R.ID_BUFFET_INF_PACOTES = P.ID "
                                          "where P.ID_EMPRESA = ?"),
                           {s.empresa});
    ASSERT_EQ(pc.size(), 1u);
    s.pacote = pc[0][0].toInt();
    s.precoPacote = pc[0][2].toInt();
    EXPECT_EQ(pc[0][1].toString().trimmed(), QStringLiteral("Pacote Diamante"));
    EXPECT_EQ(pc[0][3].toString().trimmed(), QStringLiteral("Sábado à tarde"));
    EXPECT_EQ(pc[0][4].toString(), QStringLiteral("6850.00"));
    EXPECT_EQ(pc[0][5].toInt(), 60);
    // Every page opened above must have been closed, so that Tuesday starts with an empty window.
    EXPECT_EQ(Principal().PageCount(), 0);
}

// Carries one booking through all its stages: calendar, booking, order, closing and printed
// documents. It needs the ids and names `Segunda` left in `s`, and adds those of the cash day, the
// booking, the order and its instalments. The steps cannot be reordered: the order opens only from
// the confirmed booking, the cash part needs an open cash day, and the documents print the
// payments that the closing creates.
void SemanaDoBuffet::Terca(Semana& s)
{
    Amanhece(1, QTime(9, 0));
    // The operator's cash day, opened first thing.
    QWidget* caixa = AbreNaFaixa(QStringLiteral("Caixa - Tesouraria"));
    ASSERT_TRUE(caixa);
    Clica(caixa, QStringLiteral("Incluir"));
    Clica(caixa, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Conferencia de informações OK...              \n>>>  Caixa salvo com sucesso !!! <<<")});
    Clica(caixa, QStringLiteral("Sair"));
    // The row must carry Tuesday's date, so this also shows that the program took the walked day
    // as its own. Its id is used after the closing to find the cash movement.
    const auto cx = Linhas(QStringLiteral("select ID, FECHADO from CAIXA where ID_EMPRESA = ? and DATA = ? and ID > 0"),
                           {s.empresa, s.segunda.addDays(1)});
    ASSERT_EQ(cx.size(), 1u);
    EXPECT_EQ(cx[0][1].toString().trimmed(), QStringLiteral("N"));
    // Kept to prove later that the order's cash payment was entered in this cash day and in no
    // other.
    s.caixaTerca = cx[0][0].toInt();

    // The party: the Saturday of next week.
    s.dataEvento = s.segunda.addDays(12);

    // The booking calendar: the party's month, its day clicked twice, then "a new booking".
    AoAbrir<TfCalendarioDaAgendaEventos>([this, &s](TfCalendarioDaAgendaEventos& cal) {
        // One step forward is enough: the party is less than a month ahead, so it falls in the
        // month shown or in the one after it. December to January works as well, because only
        // inequality is tested.
        if (cal.Calendario->monthShown() != s.dataEvento.month()) Clica(cal.Calendario, QStringLiteral("qt_calendar_nextmonth"));
        // The button and the table are reached by the object names QCalendarWidget gives its own
        // inner parts. They are not public interface, so a Qt upgrade that renames them would show
        // up here.
        auto* dias = cal.Calendario->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_TRUE(dias);
        const QModelIndex dia = celulaDoDia(dias, s.dataEvento.day());
        ASSERT_TRUE(dia.isValid());
        QTest::mouseClick(dias->viewport(), Qt::LeftButton, {}, dias->visualRect(dia).center());
        QApplication::processEvents();
        // Confirms that the click hit the right month's cell. A cell of a neighbouring month with
        // the same number would have selected another date.
        ASSERT_EQ(cal.Calendario->selectedDate(), s.dataEvento);
        // Qt counts Monday as 1 and Sunday as 7; modulo 7 turns Sunday into 0, giving weeks that
        // start on Sunday. In a month beginning on a Wednesday the first column is 3, so Saturday
        // the 11th is cell 3 + 11 - 1 = 13: column 13 % 7 = 6, row 13 / 7 = 1.
        const int primeiraColuna = QDate(s.dataEvento.year(), s.dataEvento.month(), 1).dayOfWeek() % 7;
        const int celula = primeiraColuna + s.dataEvento.day() - 1;
        // The panel is fetched again for the second click and not kept in a variable. After both
        // clicks the dialog must report the day as confirmed.
        Clica(cal.Painel(celula % 7, celula / 7));
        Clica(cal.Painel(celula % 7, celula / 7));
        EXPECT_TRUE(cal.bConfirmar);
    });
    AoAbrir<TfCalendarioAgendaTipoAcao>([this](TfCalendarioAgendaTipoAcao& acao) { Clica(&acao, QStringLiteral("Incluir Novo Agendamento")); });
    QWidget* agenda = AbreNaFaixa(QStringLiteral("Agenda Eventos"));
    ASSERT_TRUE(agenda);
    ASSERT_STREQ(agenda->metaObject()->className(), "TfCadAgendamento_Enventos");
    // The date is not typed on this page; it comes from the day chosen in the calendar, which the
    // check on DATA below proves. The names are given in the form in which Monday's records were
    // stored.
    Digita(agenda, QStringLiteral("Nome do Cliente"), QStringLiteral("ANA MARIA SOUZA"));
    Digita(agenda, QStringLiteral("Vendedor(a)"), QStringLiteral("CARLA MENDES"));
    Digita(agenda, QStringLiteral("Tipo de Evento"), QStringLiteral("Aniversário Infantil"));
    Digita(agenda, QStringLiteral("Local / Salão"), QStringLiteral("SALÃO ARCO-ÍRIS"));
    // Leaving the event date takes the focus to the start time: the times come first.
    Digita(agenda, QStringLiteral("Horário incial"), QStringLiteral("14:00"));
    Digita(agenda, QStringLiteral("Horário final"), QStringLiteral("18:00"));
    // The deadline is Friday of the current week, ahead of the party. It is stored as
    // DATA_RESERVA, apart from the date of the event.
    Digita(agenda, QStringLiteral("Prazo para Confirmação"), s.segunda.addDays(4).toString(QStringLiteral("dd/MM/yyyy")));
    // This choice is what allows an order to be opened: the message after the save says so, and
    // the stored status must be "C". FECHADO stays "N" until the order is closed.
    Clica(agenda, QStringLiteral("Confirmado"));
    Clica(agenda, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Agendamento efetuado e \"Confirmado\" para abrir o Pedido!")});
    const auto ag = Linhas(QStringLiteral("select ID, ID_CLIENTE, ID_VENDEDOR, ID_TIPO_EVENTO, ID_LOCAL_SALAO, DATA, DATA_RESERVA, "
                                          "HORARIO_INICIO, HORARIO_FIM, STATUS, FECHADO from EVENTOS_AGENDAMENTO"));
    ASSERT_EQ(ag.size(), 1u);
    // The order is later expected to have this same number.
    s.agendamento = ag[0][0].toInt();
    EXPECT_EQ(ag[0][1].toInt(), s.cliente);
    EXPECT_EQ(ag[0][2].toInt(), s.vendedor);
    EXPECT_EQ(ag[0][3].toInt(), s.tipoEvento);
    EXPECT_EQ(ag[0][4].toInt(), s.salao);
    EXPECT_EQ(ag[0][5].toDate(), s.dataEvento);
    EXPECT_EQ(ag[0][6].toDate(), s.segunda.addDays(4));
    EXPECT_EQ(ag[0][7].toTime(), QTime(14, 0));
    EXPECT_EQ(ag[0][8].toTime(), QTime(18, 0));
    EXPECT_EQ(ag[0][9].toString().trimmed(), QStringLiteral("C"));
    EXPECT_EQ(ag[0][10].toString().trimmed(), QStringLiteral("N"));

    // The order of the confirmed booking: the package and its price, the guests, ten more
    // persons, a discount, the extra item and the honoree.
    Clica(agenda, QStringLiteral("Abrir Pedido"));
    // The order opens as a new active page on top of the booking, which stays open beneath it. At
    // the end, closing the order must bring the booking back.
    QWidget* pedido = Principal().PageForm(Principal().ActivePage());
    ASSERT_TRUE(pedido);
    ASSERT_STREQ(pedido->metaObject()->className(), "TfCadBuffet_Inf_Pedido");
    Digita(pedido, QStringLiteral("Tema do Buffet"), QStringLiteral("Fundo do Mar"));
    Digita(pedido, QStringLiteral("Pacote do Buffet"), QStringLiteral("Pacote Diamante"));
    // The price row is found by the beginning of its text, which carries Monday's 60 paying
    // guests. A second price for the same number of guests would make this ambiguous.
    Digita(pedido, QStringLiteral("Preços do Pacote selecionado"), QStringLiteral("Pagantes: 60"));
    // How the total comes about: 10 persons at 95,00 are 950,00; with the package at 6.850,00 and
    // the extra item at 1.180,00 that makes 8.980,00, and the discount of 480,00 leaves 8.500,00.
    // Changing any of these amounts also changes the closing, the order sheet, the contract and
    // the client's history after the restart.
    Digita(pedido, QStringLiteral("Qtd.Pessoas Adic."), QStringLiteral("10"));
    Digita(pedido, QStringLiteral("Valor Pessoas Adic."), QStringLiteral("95,00"));
    Digita(pedido, QStringLiteral("Desconto"), QStringLiteral("480,00"));
    // The extra menu item, charged: one "Cento" of the special savouries. Its dialog stores
    // the new order first, as it asks.
    Aba(pedido, QStringLiteral("Itens do Pacote + Cardápio Adicionais"));
    EXPECT_EQ(Avisos(), QStringList());
    // The answer is put ready before the click, because the question is asked while "Inserir /
    // Alterar" is still being handled. Without it the order would not be stored and the dialog
    // could not go on.
    Responde({IDYES});
    AoAbrir([this](QDialog& d) {
        auto* opcoes = Campo<QTableView>(&d, QStringLiteral("DBGridCardapio"));
        ASSERT_TRUE(opcoes);
        const QString item = QStringLiteral("Salgados Especiais");
        const QModelIndex qtd = CelulaDe(opcoes, QStringLiteral("Descricao"), item, QStringLiteral("Quantidade"));
        // On failure the message lists the descriptions the grid does show, which tells an empty
        // grid from a changed name.
        ASSERT_TRUE(qtd.isValid()) << ColunaDe(opcoes, QStringLiteral("Descricao")).join('|').toStdString();
        // The cell clicked, then F2 opens its editor.
        QTest::mouseClick(opcoes->viewport(), Qt::LeftButton, {}, opcoes->visualRect(qtd).center());
        QTest::keyClick(opcoes, Qt::Key_F2);
        QApplication::processEvents();
        // The editor is whatever has the focus after F2. It must lie inside the grid's viewport;
        // otherwise the "1" would be typed into some other field and the quantity would stay as it
        // was.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && opcoes->viewport()->isAncestorOf(editor));
        Digita(editor, QStringLiteral("1"));
        // The quantity is entered before the row is marked. The same cell is read again after the
        // click and must then show "Sim".
        const QModelIndex marca = CelulaDe(opcoes, QStringLiteral("Descricao"), item, QStringLiteral("Marcar"));
        ASSERT_TRUE(marca.isValid());
        QTest::mouseClick(opcoes->viewport(), Qt::LeftButton, {}, opcoes->visualRect(marca).center());
        QApplication::processEvents();
        EXPECT_EQ(marca.data().toString(), QStringLiteral("Sim"));
        // The item is not a courtesy, which is why it counts towards the price: one at 1.180,00
        // gives the charged total on the label below.
        EXPECT_EQ(CelulaDe(opcoes, QStringLiteral("Descricao"), item, QStringLiteral("Cortesia")).data().toString(), QStringLiteral("Não"));
        Clica(&d, QStringLiteral("Gravar Selecionados"));
    });
    Clica(pedido, QStringLiteral("Inserir / Alterar"));
    // The message list holds the question alone, so storing the order and the chosen item raised
    // no further message.
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Confirmação:\nPedido com Status de Inclusão, se desejar efetuar este processo o Pedido "
                                                   "será \"SALVO\".\nDeseja continuar a gravar as Opções do Cardápio ?")});
    EXPECT_EQ(TextoDe(pedido, QStringLiteral("lblTotalCobradoCardAdicional")), QStringLiteral("Total Cobrado: R$ 1.180,00"));
    // The party is the first child's: the honoree chosen among the client's children.
    Aba(pedido, QStringLiteral("Cadastro"));
    AoAbrir([this, &s](QDialog& d) {
        // Choosing the child fills in the honoree's name, as the next line checks. The birth date
        // is not typed either, yet the stored honoree must have it.
        Digita(&d, QStringLiteral("Filhos do Contratante"), s.filhos[0]);
        EXPECT_EQ(Campo<QLineEdit>(&d, QStringLiteral("Nome do Homenageado"))->text(), s.filhos[0]);
        Digita(&d, QStringLiteral("Como gostaria de ser chamado"), QStringLiteral("Pedrinho"));
        Clica(&d, QStringLiteral("Gravar"));
    });
    Clica(pedido, QStringLiteral("INSERIR"));
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Registro inserido com sucesso.")});
    auto* homenageados = Campo<QTableView>(pedido, QStringLiteral("DBGridHomenageados"));
    ASSERT_TRUE(homenageados);
    // The list is compared as a whole, so a second or repeated honoree would fail as well as a
    // missing one.
    EXPECT_EQ(ColunaDe(homenageados, QStringLiteral("Aniversáriante")), QStringList{s.filhos[0]});
    Clica(pedido, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    const auto pe = Linhas(QStringLiteral("select ID, ID_CLIENTE, ID_VENDEDOR, ID_TEMA, ID_BUFFET_INF_PACOTES, ID_BUFFET_INF_PACOTES_PRECO, "
                                          "DATA_EVENTO, QTD_CONVIDADOS, cast(TOTALBRUTO as varchar(20)), cast(TOTALLIQUIDO as varchar(20)), "
                                          "STATUS_PEDIDO, QTD_PESSOAS_ADICIONAL, cast(VALOR_PESSOA_ADICIONAL as varchar(20)), cast(DESCONTO as varchar(20)) from BUFFET_INF_PEDIDO"));
    ASSERT_EQ(pe.size(), 1u);
    s.pedido = pe[0][0].toInt();
    // The order takes over the number of its booking, and this number also names the PDF and the
    // contract file.
    EXPECT_EQ(s.pedido, s.agendamento);
    EXPECT_EQ(pe[0][1].toInt(), s.cliente);
    EXPECT_EQ(pe[0][2].toInt(), s.vendedor);
    EXPECT_EQ(pe[0][3].toInt(), s.tema);
    EXPECT_EQ(pe[0][4].toInt(), s.pacote);
    EXPECT_EQ(pe[0][5].toInt(), s.precoPacote);
    EXPECT_EQ(pe[0][6].toDate(), s.dataEvento);
    // The guests are the 60 of the price row; the ten additional persons are not added to them.
    EXPECT_EQ(pe[0][7].toInt(), 60);
    // TOTALBRUTO holds the package price alone. The sum with the additional persons and the extra
    // item, 8.980,00, appears on the order sheet but not in this column.
    EXPECT_EQ(pe[0][8].toString(), QStringLiteral("6850.00"));
    // The package, ten more persons and the charged extra item, less the discount.
    EXPECT_EQ(pe[0][9].toString(), QStringLiteral("8500.00"));
    // "A" is the status before the closing; the same column must read "F" afterwards.
    EXPECT_EQ(pe[0][10].toString().trimmed(), QStringLiteral("A"));
    // The item was stored through its own dialog, so it is checked in its own table, with the
    // quantity typed and the price carried over from the menu.
    const auto adicional = Linhas(QStringLiteral("select ID_CARDAPIO, cast(QUANTIDADE as varchar(20)), cast(VALOR as varchar(20)), CORTESIA "
                                                 "from BUFFET_INF_PED_CARD_ADIC where ID_PEDIDO = ? and ID_EMPRESA = ?"),
                                  {s.pedido, s.empresa});
    ASSERT_EQ(adicional.size(), 1u);
    EXPECT_EQ(adicional[0][0].toInt(), s.cardapioAdicional);
    EXPECT_DOUBLE_EQ(adicional[0][1].toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(adicional[0][2].toDouble(), 1180.0);
    EXPECT_EQ(adicional[0][3].toString().trimmed(), QStringLiteral("N"));
    const auto homenageado = Linhas(QStringLiteral("select ID, NOME, COMO_CHAMAR, DTNASCIMENTO, ID_CLIENTE from BUFFET_INF_HOMENAGEADOS "
                                                   "where ID_BUFFET_INF_PEDIDO = ? and ID_EMPRESA = ?"),
                                    {s.pedido, s.empresa});
    ASSERT_EQ(homenageado.size(), 1u);
    // The first honoree of an order has the number 1.
    EXPECT_EQ(homenageado[0][0].toInt(), 1);
    EXPECT_EQ(homenageado[0][1].toString().trimmed(), s.filhos[0]);
    EXPECT_EQ(homenageado[0][2].toString().trimmed(), QStringLiteral("Pedrinho"));
    // Same date as Pedro's entry in `Segunda`; the two have to be changed together.
    EXPECT_EQ(homenageado[0][3].toDate(), QDate(2019, 6, 14));
    EXPECT_EQ(homenageado[0][4].toInt(), s.cliente);

    // The closing, from the saved order shown again: part in cash, the rest in three monthly
    // instalments.
    Clica(pedido, QStringLiteral("Visualizar"));
    // The yes belongs to the question whether to close the order, which comes before the payment
    // dialog.
    Responde({IDYES});
    AoAbrir([this](QDialog& d) {
        // The two parts must cover the net total: 2.500,00 in cash and 6.000,00 in instalments
        // make 8.500,00. Three instalments of 6.000,00 are 2.000,00 each, 30 days apart.
        Digita(&d, QStringLiteral("edtDinheiro"), QStringLiteral("2.500,00"));
        Digita(&d, QStringLiteral("edtCrediario"), QStringLiteral("6.000,00"));
        Digita(&d, QStringLiteral("edtQtdParcelas"), QStringLiteral("3"));
        Digita(&d, QStringLiteral("edtIntervalo"), QStringLiteral("30"));
        Clica(&d, QStringLiteral("Confirmar Pagamentos"));
    });
    Clica(pedido, QStringLiteral("bbFecharPedido"));
    EXPECT_EQ(Avisos(), (QStringList{QStringLiteral("Deseja realmente Fechar o Pedido ?"), QStringLiteral("Pedido fechado com sucesso !!!")}));
    // Sorting by document type puts the cash entry (type 1) at index 0 and the instalments (type
    // 7) at 1 to 3 in the order of their numbers. The loop below relies on this, as its index
    // doubles as the instalment number.
    const auto rec = Linhas(QStringLiteral("select ID, ID_TIPO_DOCUMENTO, PARCELA, PARCELA_DE, cast(VALOR as varchar(20)), DT_VENCIMENTO, "
                                           "cast(TOTAL_PAGO as varchar(20)), ID_CLIENTE from LANCAMENTO_A_RECEBER where NUM_NOTA = ? "
                                           "and TIPO_LANCAMENTO = 'P' order by ID_TIPO_DOCUMENTO, PARCELA"),
                            {s.pedido});
    ASSERT_EQ(rec.size(), 4u);
    EXPECT_EQ(rec[0][1].toInt(), 1);
    EXPECT_EQ(rec[0][4].toString(), QStringLiteral("2500.00"));
    // The cash part falls due on the day of the closing and is already paid in full, whereas the
    // instalments start with nothing paid.
    EXPECT_EQ(rec[0][5].toDate(), s.segunda.addDays(1));
    EXPECT_EQ(rec[0][6].toString(), QStringLiteral("2500.00"));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec[i][1].toInt(), 7);
        EXPECT_EQ(rec[i][2].toInt(), i);
        EXPECT_EQ(rec[i][3].toInt(), 3);
        EXPECT_EQ(rec[i][4].toString(), QStringLiteral("2000.00"));
        // Counted from Monday: the closing is day 1, so the instalments fall on days 31, 61 and
        // 91. These are plain 30-day steps, not the same day of each month.
        EXPECT_EQ(rec[i][5].toDate(), s.segunda.addDays(1 + 30 * i));
        EXPECT_EQ(rec[i][6].toString(), QStringLiteral("0.00"));
        EXPECT_EQ(rec[i][7].toInt(), s.cliente);
        // The ids are appended in instalment order, so `s.parcelas[0]` is the first one due.
        s.parcelas << rec[i][0].toInt();
    }
    // The cash went into Tuesday's cash day; the order and its booking are closed.
    const auto mov = Linhas(QStringLiteral("select cast(M.VALOR_CREDITO as varchar(20)), M.ID_PLANO_CONTA from CAIXA_MOVIMENTO M "
                                           "join LANCAMENTO_A_RECEBER_PG P on P.ID_CAIXA_MOVIMENTO = M.ID where P.ID_LANCAMENTO_A_RECEBER = ? "
                                           "and P.ID_CAIXA = ?"),
                            {rec[0][0], s.caixaTerca});
    ASSERT_EQ(mov.size(), 1u);
    EXPECT_EQ(mov[0][0].toString(), QStringLiteral("2500.00"));
    EXPECT_EQ(mov[0][1].toInt(), s.contaReceita);
    EXPECT_EQ(Valor(QStringLiteral("select STATUS_PEDIDO from BUFFET_INF_PEDIDO where ID = ?"), {s.pedido}).toString().trimmed(), QStringLiteral("F"));
    EXPECT_EQ(Valor(QStringLiteral("select FECHADO from EVENTOS_AGENDAMENTO where ID = ?"), {s.agendamento}).toString().trimmed(), QStringLiteral("F"));

    // The order sheet: previewed from the order and saved as PDF from the preview.
    const QString numero = QString::number(s.pedido);
    s.pdfFichaPedido = QDir(PastaDoPrograma()).filePath(QStringLiteral("Pedido_%1.pdf").arg(numero));
    // The path is queued before printing, as the answer to the file dialog that "Salvar PDF" asks
    // for.
    dialogs->files.push_back(s.pdfFichaPedido);
    // The preview has to be closed by its own handler, since the click on "Imprimir" goes on only
    // after that.
    AoAbrir([this](QDialog& previa) {
        Clica(&previa, QStringLiteral("Salvar PDF"));
        Clica(&previa, QStringLiteral("Fechar"));
    });
    Clica(pedido, QStringLiteral("Imprimir"));
    EXPECT_EQ(Avisos(), QStringList());
    ASSERT_TRUE(QFile::exists(s.pdfFichaPedido));
    const QString ficha = TextoDoPdf(s.pdfFichaPedido);
    // The texts bring together Monday's records and Tuesday's amounts, in Brazilian number format:
    // 950,00 for the ten persons, 8.980,00 before the discount and 8.500,00 after it. Case is
    // ignored, as some names are stored in capitals and others as typed.
    for (const QString& trecho : {QStringLiteral("BUFFET ALEGRIA"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("ANA MARIA SOUZA"),
                                  QStringLiteral("Pacote Diamante"), QStringLiteral("Fundo do Mar"), QStringLiteral("Salão Arco-Íris"),
                                  QStringLiteral("Salgados variados (12 tipos)"), QStringLiteral("6.850,00"), QStringLiteral("950,00"),
                                  QStringLiteral("8.980,00"), QStringLiteral("8.500,00"), QStringLiteral("R$ 2.500,00 - DOC. A VISTA"),
                                  QStringLiteral("R$ 2.000,00 - DOC. CREDIÁRIO"), s.dataEvento.toString(QStringLiteral("dd/MM/yyyy")),
                                  s.filhos[0] + QStringLiteral(" Pedrinho"),
                                  QStringLiteral("Salgados Especiais Qtd.: 1 Valor.: R$ 1.180,00 - Cento Cortesia: (Não)")})
        EXPECT_TRUE(ficha.contains(trecho, Qt::CaseInsensitive)) << trecho.toStdString() << "\n" << ficha.toStdString();

    // The contract, made from the template the installation puts beside the program.
    QDir().mkpath(QDir(PastaDoPrograma()).filePath(QStringLiteral("Contrato")));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Contrato/Contrato.odt"),
                            QDir(PastaDoPrograma()).filePath(QStringLiteral("Contrato/Contrato.odt"))));
    QStringList abertos;
    // The hook is replaced so that the contract's path is recorded and no outside program is
    // started. It refers to the local list `abertos`, so the old hook must be put back before this
    // method ends; no ASSERT stands between the two assignments that could return early.
    const auto mostrar = MostrarDocumentoHook();
    MostrarDocumentoHook() = [&abertos](const QString& arquivo) {
        abertos << arquivo;
        return true;
    };
    Aba(pedido, QStringLiteral("Gerar Contrato"));
    Clica(pedido, QStringLiteral("Gerar o contrato de Serviço"));
    MostrarDocumentoHook() = mostrar;
    s.contrato = QDir(PastaDoPrograma()).filePath(QStringLiteral("Contratos_Salvos/Contrato_%1.odt").arg(numero));
    // The program must ask for the contract to be shown exactly once, and with the very file it
    // saved.
    EXPECT_EQ(abertos, QStringList{s.contrato});
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Contrato Gerado com Sucesso !!!\nSalvo em :") + QDir::toNativeSeparators(s.contrato)});
    TDocumentoTexto contrato;
    // The saved file is read again from disk, so the checks cover what was really written.
    contrato.Abrir(s.contrato);
    const QString texto = contrato.Texto();
    for (const QString& trecho : {QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("111.444.777-35"), QStringLiteral("BUFFET ALEGRIA"),
                                  QStringLiteral("8.500,00"), QStringLiteral("Parcela:1/3"), QStringLiteral("2.000,00"),
                                  QStringLiteral("Salgados variados (12 tipos)"), QStringLiteral("das 14:00 às 18:00"),
                                  QLocale(QLocale::Portuguese, QLocale::Brazil).toString(s.dataEvento, QStringLiteral("dd 'de' MMMM 'de' yyyy"))})
        EXPECT_TRUE(texto.contains(trecho, Qt::CaseInsensitive)) << trecho.toStdString() << "\n" << texto.toStdString();
    // A "<" left in the text would be a mark of the template that was not filled in.
    EXPECT_FALSE(texto.contains(QLatin1Char('<'))) << texto.toStdString();
    // The honoree under the party's clause, the extra item under the package's, each where
    // the template names its list.
    // Pedro celebrates the birthday (14 June) nearest the party's date.
    int idade = 0;
    // The first year tried is always taken, since `idade` is still 0; a later one replaces it only
    // if strictly nearer. For a party on 20 June 2026, 2025 gives 6 years at 371 days, 2026 gives
    // 7 at 6 days, and 2027 at 359 days changes nothing: the age is 7. For a party early in the
    // year the nearest birthday may be one still to come.
    for (int ano = s.dataEvento.year() - 1; ano <= s.dataEvento.year() + 1; ++ano)
        if (idade == 0 || std::abs(s.dataEvento.daysTo(QDate(ano, 6, 14))) < std::abs(s.dataEvento.daysTo(QDate(2019 + idade, 6, 14))))
            idade = ano - 2019;
    // Each entry names the heading a list follows, the line expected in it, and the clause that
    // comes after it. The amount here is written "1180,00", without the thousands point the order
    // sheet uses.
    const struct {
        const char* depois;
        QString linha;
        const char* antes;
    } listas[] = {{"Aniversariante(s):", QStringLiteral("* Comemorando : %1 anos   Aniversáriante: %2").arg(idade).arg(s.filhos[0]),
                   "CLÁUSULA 2ª"},
                  {"Cardápio adicional contratado:", QStringLiteral("* Salgados Especiais  Qtde:1  Un.Medida:Cento  Valor:R$ 1180,00  Cortesia:Não"),
                   "CLÁUSULA 3ª"}};
    for (const auto& l : listas) {
        SCOPED_TRACE(l.depois);
        // A text that is not found gives -1. The heading is therefore asserted to be there first:
        // a missing line then fails the check that it comes after the heading, and a missing
        // clause fails the check that the line comes before it.
        const qsizetype rotulo = texto.indexOf(QString::fromUtf8(l.depois));
        const qsizetype linha = texto.indexOf(l.linha);
        ASSERT_GE(rotulo, 0);
        EXPECT_GT(linha, rotulo) << texto.toStdString();
        EXPECT_LT(linha, texto.indexOf(QString::fromUtf8(l.antes)));
    }
    // The text for an empty list must not be there once an honoree was listed.
    EXPECT_FALSE(texto.contains(QStringLiteral("Nenhum aniversáriante definido.")));

    // Kept for a look by eye when asked.
    if (const QString guarda = qEnvironmentVariable("KORVA_SEMANA_ARQUIVOS"); !guarda.isEmpty())
        for (const QString& f : {s.pdfFichaPedido, s.contrato}) QFile::copy(f, QDir(guarda).filePath(QFileInfo(f).fileName()));
    Clica(pedido, QStringLiteral("Sair"));
    // The booking was open beneath the order the whole time and must be the same page object, not
    // a new one.
    ASSERT_EQ(Principal().PageForm(Principal().ActivePage()), agenda);
    Clica(agenda, QStringLiteral("Sair"));
    EXPECT_EQ(Principal().PageCount(), 0);
}

// Checks that the week outlived the program's end: everything is read through the pages of a new
// session and compared with what the days kept in `s`. It therefore needs all the days to have
// run, including those that filled `s.boletos`, `s.arquivos`, `s.contaBancaria` and `s.cupom`.
void SemanaDoBuffet::Reinicio(Semana& s)
{
    Encerra();
    // A failed ASSERT inside a called method ends only that method. It has to be asked for here,
    // or this one would carry on with a program that did not close or did not start.
    if (HasFatalFailure()) return;
    Amanhece(7);
    Inicia();
    if (HasFatalFailure()) return;
    // The single message is the question from closing. The new start added none, so the warning
    // about the missing tax regime has not come back.
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Deseja Realmente Sair  ?")});
    // The company the week completed: no page opens by itself any more.
    EXPECT_EQ(Principal().PageCount(), 0);
    EXPECT_EQ(Principal().pDadosEmpresa->text(), QStringLiteral("Empresa : %1 - BUFFET ALEGRIA  CNPJ : 11.222.333/0001-81").arg(s.empresa));

    // The client looked up again by name, and the week's order and instalments on its tabs.
    QWidget* cliente = AbreNaFaixa(QStringLiteral("Cliente"));
    ASSERT_TRUE(cliente);
    Digita(cliente, QStringLiteral("cbxCampos"), QStringLiteral("Nome do Cliente"));
    // Part of the name in small letters must find the client stored in capitals. The field to
    // search by is chosen first.
    Digita(cliente, QStringLiteral("edtPesquisa"), QStringLiteral("ana"));
    Clica(cliente, QStringLiteral("bbLocalizar"));
    EXPECT_EQ(Avisos(), QStringList());
    auto* lista = Campo<QTableView>(cliente, QStringLiteral("GridCliente"));
    ASSERT_TRUE(lista);
    ASSERT_EQ(ColunaDe(lista, QStringLiteral("Nome do Cliente")), (QStringList{QStringLiteral("ANA MARIA SOUZA")}));
    EXPECT_EQ(ColunaDe(lista, QStringLiteral("Vendedor(a)")), (QStringList{QStringLiteral("CARLA MENDES")}));
    Clica(cliente, QStringLiteral("Visualizar"));
    Aba(cliente, QStringLiteral("Pedidos/Contratos"));
    // The period runs from Monday to the party, so it takes in both the day the order was made and
    // the day of the event.
    Digita(cliente, QStringLiteral("dtpPedidoInicio"), s.segunda.toString(QStringLiteral("dd/MM/yyyy")));
    Digita(cliente, QStringLiteral("dtpPedidoFim"), s.dataEvento.toString(QStringLiteral("dd/MM/yyyy")));
    Clica(cliente, QStringLiteral("btnFiltrarPedidos"));
    EXPECT_EQ(Avisos(), QStringList());
    auto* pedidos = Campo<QTableView>(cliente, QStringLiteral("GridPedidos"));
    ASSERT_TRUE(pedidos);
    EXPECT_EQ(ColunaDe(pedidos, QStringLiteral("ID")), (QStringList{QString::number(s.pedido)}));
    EXPECT_EQ(ColunaDe(pedidos, QStringLiteral("Data Evento")), (QStringList{s.dataEvento.toString(QStringLiteral("dd/MM/yyyy"))}));
    EXPECT_EQ(ColunaDe(pedidos, QStringLiteral("Total Liquido")), (QStringList{QStringLiteral("R$ 8.500,00")}));
    EXPECT_EQ(TextoDe(cliente, QStringLiteral("lblQtdPedidos")), QStringLiteral("Quantidade de Pedidos : 1"));
    EXPECT_EQ(TextoDe(cliente, QStringLiteral("lblTotalLiquido")), QStringLiteral("Total Geral Liquido : R$ 8.500,00"));
    // The order counts as closed, so none may be left open, although two of its instalments are
    // still unpaid.
    EXPECT_EQ(TextoDe(cliente, QStringLiteral("lblQtdPedidosNaoFechados")), QStringLiteral("Quantidade de Pedidos Não Fechados : 0"));
    // The cash part and, on Wednesday, the first instalment are received: the other two are
    // what the client still owes for the party, among the two instalments of Thursday's sale
    // and Friday's two, by due date.
    Aba(cliente, QStringLiteral("Histórico Contas a Receber"));
    auto* receber = Campo<QTableView>(cliente, QStringLiteral("GridReceber"));
    ASSERT_TRUE(receber);
    // Turns a number of days after Monday into the text the grid shows. The expected dates below
    // can then be read as the day of the sale plus its 30-day steps.
    const auto dia = [&s](int d) { return s.segunda.addDays(d).toString(QStringLiteral("dd/MM/yyyy")); };
    // In days from Monday: Thursday's sale falls due on 33 and 63, Friday's on 34 and 64, and the
    // party's remaining two on 61 and 91. Day 31, the party's first instalment, is absent because
    // it was received.
    EXPECT_EQ(ColunaDe(receber, QStringLiteral("Vencimento")),
              (QStringList{dia(3 + 30), dia(4 + 30), dia(1 + 60), dia(3 + 60), dia(4 + 60), dia(1 + 90)}));
    EXPECT_EQ(ColunaDe(receber, QStringLiteral("Parcela")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"),
                           QStringLiteral("3")}));
    // Same order as the dates above. Together they give the total on the label below: 2 x 637,50 +
    // 2 x 212,50 + 2 x 2.000,00 = 5.700,00.
    EXPECT_EQ(ColunaDe(receber, QStringLiteral("Saldo")),
              (QStringList{QStringLiteral("637,50"), QStringLiteral("212,50"), QStringLiteral("2.000,00"), QStringLiteral("637,50"),
                           QStringLiteral("212,50"), QStringLiteral("2.000,00")}));
    EXPECT_EQ(TextoDe(cliente, QStringLiteral("lblTotaisReceber")),
              QStringLiteral("Total Valor : R$ 5.700,00           Total Pago :R$ 0,00"));
    // Friday's two keep the bank account and the numbers their remittance gave them, and the
    // remittance and the slips are where Friday wrote them.
    ASSERT_EQ(s.boletos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto r = Linhas(QStringLiteral("select NOSSONUMERO, ID_BANCO_CONTA from LANCAMENTO_A_RECEBER where ID = ?"), {s.boletos[i]});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toString().trimmed(), QString::number(i + 1));
        EXPECT_EQ(r[0][1].toInt(), s.contaBancaria);
    }
    for (const QString& f : s.arquivos) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    Clica(cliente, QStringLiteral("Sair"));
    EXPECT_EQ(Avisos(), QStringList());

    // Thursday's sale among that day's receipts: closed, its NFC-e authorised under its number.
    if (s.cupom <= 0) return;
    QWidget* vendas = AbreNaFaixa(QStringLiteral("Venda Cliente"));
    ASSERT_TRUE(vendas);
    const QString quinta = s.segunda.addDays(3).toString(QStringLiteral("dd/MM/yyyy"));
    // Both ends of the period are the same day, so the lists compared below must hold Thursday's
    // sale alone.
    Digita(vendas, QStringLiteral("dtpInicio"), quinta);
    Digita(vendas, QStringLiteral("dtpFinal"), quinta);
    Clica(vendas, QStringLiteral("bbLocalizar"));
    EXPECT_EQ(Avisos(), QStringList());
    auto* cupons = Campo<QTableView>(vendas, QStringLiteral("GridCupons"));
    ASSERT_TRUE(cupons);
    // Each column is compared as a one-entry list, so an additional sale on that day would fail
    // here too.
    EXPECT_EQ(ColunaDe(cupons, QStringLiteral("ID-Num.Cupom")), (QStringList{QString::number(s.cupom)}));
    EXPECT_EQ(ColunaDe(cupons, QStringLiteral("Número")), (QStringList{s.numeroNFCe}));
    EXPECT_EQ(ColunaDe(cupons, QStringLiteral("Fechado")), (QStringList{QStringLiteral("Sim")}));
    EXPECT_EQ(ColunaDe(cupons, QStringLiteral("Status Sefaz")), (QStringList{QStringLiteral("Autorizada")}));
    Clica(vendas, QStringLiteral("Sair"));
    EXPECT_EQ(Avisos(), QStringList());
}
