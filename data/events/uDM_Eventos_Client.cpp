/*
 * Builds the client-side datasets for event bookings, buffet packages and buffet orders, and runs
 * the statements that fill them. The constructor sets up editable datasets, joined views and
 * period reports, with handlers that compute their display columns on each record. The selection
 * methods put together SQL text and bound values, and pass through one shared routine that checks
 * the sort order before opening the dataset. Single values and two of the reports use scratch
 * datasets shared by several methods, so their rows must be read before the next use. The module
 * objects are held in one static holder at the end, and EventosClient() creates or replaces them
 * on demand.
 */
#include "data/events/uDM_Eventos_Client.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "data/SqlParametros.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/DataSetProvider.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/Calendario.h"

// Both pointers only mirror the objects owned by the Modulos holder near the end. They are null
// until the create functions run and null again after FreeEventosDataModules, so nothing may
// delete through them.
TDM_Eventos_Server* DM_Eventos_Server = nullptr;
TDM_Eventos_Client* DM_Eventos_Client = nullptr;

namespace {

namespace ev {

// Short type names for the field tables below. N stands apart: Define and Calculado take its
// number as decimals, while for the other types the same number is the width.
constexpr TFieldType I = TFieldType::ftInteger;
constexpr TFieldType C = TFieldType::ftString;
constexpr TFieldType N = TFieldType::ftBCD;
constexpr TFieldType D = TFieldType::ftDate;
constexpr TFieldType H = TFieldType::ftTime;
constexpr TFieldType S = TFieldType::ftDateTime;
constexpr TFieldType M = TFieldType::ftMemo;

// A persistent field: type, width (characters of a text, decimals of a number), required,
// display label and display format.
struct Campo {
    const char* nome;
    TFieldType tipo;
    int tamanho = 0;
    bool obrigatorio = false;
    const char* rotulo = "";
    const char* formato = "";
};

// Fields are added in list order. {"VALOR", N, 2} sets a precision of 2, whereas {"DESCRICAO", C,
// 60} sets a size of 60. Names are read as Latin-1, but labels and formats as UTF-8, because the
// labels carry accented letters.
void Define(TClientDataSet& ds, std::initializer_list<Campo> campos)
{
    for (const Campo& c : campos) {
        TFieldDef d;
        d.name = QString::fromLatin1(c.nome);
        d.type = c.tipo;
        if (c.tipo == N) d.precision = c.tamanho;
        else d.size = c.tamanho;
        d.required = c.obrigatorio;
        d.displayLabel = QString::fromUtf8(c.rotulo);
        d.displayFormat = QString::fromUtf8(c.formato);
        ds.AddField(d);
    }
}

// Adds a column that no select has to bring: its value exists only if the dataset's OnCalcFields
// handler puts it there. A new calculated column therefore needs a line in that handler too, or it
// stays empty.
TField& Calculado(TClientDataSet& ds, const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* formato = "")
{
    TFieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = tipo;
    d.kind = TFieldKind::fkCalculated;
    if (tipo == N) d.precision = tamanho;
    else d.size = tamanho;
    d.displayLabel = QString::fromUtf8(rotulo);
    d.displayFormat = QString::fromUtf8(formato);
    return ds.AddField(d);
}

// The two decimals suit percentages as well as amounts: CamposTotais uses this for its rates and
// passes only another format.
TField& Dinheiro(TClientDataSet& ds, const char* nome, const char* rotulo = "", const char* formato = "#,##0.00")
{
    return Calculado(ds, nome, N, 2, rotulo, formato);
}

// A column the dataset does not have reads as an empty text instead of failing, so one handler can
// serve views whose statements bring different columns.
QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

// A missing column yields a default Money, so it adds nothing to a sum. The caller cannot tell a
// missing column from a zero amount by this; where that matters, as in CamposTotais, the field
// itself is tested.
Money Valor(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsMoney() : Money();
}

// A target the dataset does not have is skipped silently. A misspelt column name in a handler thus
// shows as an empty column, not as an error. An invalid QVariant is how the handlers clear a
// value.
void Poe(TClientDataSet& ds, const char* campo, const QVariant& v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetValue(v);
}

void PoeDinheiro(TClientDataSet& ds, const char* campo, Money m)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetAsMoney(m);
}

// A copy of a stored amount: empty stays empty.
void Copia(TClientDataSet& ds, const char* destino, const char* origem)
{
    // A source column absent from the statement also leaves the target empty. The value is not
    // turned into zero, so a report can tell "nothing recorded" from an amount of 0,00.
    TField* f = ds.FindField(QString::fromLatin1(origem));
    Poe(ds, destino, f && !f->IsNull() ? QVariant::fromValue(f->AsMoney()) : QVariant());
}

// part / total × 100 with two decimals; empty when either is empty or the total is zero.
void Percentual(TClientDataSet& ds, const char* destino, const char* parte, Money total, bool totalVazio)
{
    TField* f = ds.FindField(QString::fromLatin1(parte));
    // `totalVazio` comes separately because `total` is a sum of Money values, in which empty parts
    // can no longer be told from zero. The zero test also keeps the division below from dividing
    // by zero.
    if (!f || f->IsNull() || totalVazio || total.isZero()) {
        Poe(ds, destino, QVariant());
        return;
    }
    // Multiplies first, divides next and rounds once at the end. A discount of 50.00 on 400.00
    // gives 5000 / 400 = 12.50; a part of 1.00 on 3.00 gives 33.33.
    PoeDinheiro(ds, destino, (f->AsMoney() * Money(100LL) / total).roundedHalfUp(2));
}

QString DiaSemana(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    // An empty or missing date is passed on as a default TDateTime, so DiaDaSemana alone decides
    // which text stands for "no date".
    if (!f || f->IsNull()) return DiaDaSemana(TDateTime());
    return DiaDaSemana(TDateTime(f->AsDate()));
}

// The age is taken at the moment the record is calculated, from Clock::Now(), and is not stored.
// Without a birth date it returns 0, which also means a baby under one year, so the handler tests
// for an empty date before calling it.
int Idade(TClientDataSet& ds)
{
    TField* f = ds.FindField(QStringLiteral("DTNASCIMENTO"));
    if (!f || f->IsNull()) return 0;
    return CalcularIdade(TDateTime(f->AsDate()), TDateTime(Clock::Now()));
}

// ---- statements of the views and reports

// The client block of the booking and order views (the client's own seller as ID_VEND_CLIENTE).
// The client's city and type are optional there as in the client search: a booking of a
// client without them is shown.
QString BlocoCliente(const QString& nomeId)
{
    // Needs the aliases C, M, CT and V in the join text that follows. It ends with a comma, so the
    // caller must append at least one more column. `nomeId` names the client's ID column: the
    // booking view calls it ID and the order view ID_CLIENTE.
    return QStringLiteral(
               "C.ID as %1, C.ID_EMPRESA, C.ID_CLIENTETIPO, C.ID_VENDEDOR as ID_VEND_CLIENTE, C.NOME, C.RAZAO, C.ENDERECO, "
               "C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, C.FONE1, C.FONE2, C.CELULAR1, C.CELULAR2, "
               "C.EMAIL1, C.EMAIL2, C.RG, C.CPF, C.CNPJ, C.DTNASCIMENTO, C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, "
               "C.CONJUGE, C.DTNASCCONJUGE, C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.OBS, C.ATIVO, C.DATA_ALT, "
               "M.NOMEACENTUADO as CIDADE, CT.DESCRICAO as NOMECLIENTETIPO, V.NOME as NOMEVENDEDOR, C.RENDA_FATURAMENTO, "
               "C.LIMITE_CREDITO, C.PF_PJ, ")
        .arg(nomeId);
}

// A booking with its client; its salesperson, event type, hall and user when they are still
// there (a booking is never left out of the calendar for a registration deleted since).
const QString kJuncoesAgenda = QStringLiteral(
    " from EVENTOS_AGENDAMENTO EA"
    " inner join CLIENTE C on C.ID = EA.ID_CLIENTE and C.ID_EMPRESA = EA.ID_EMPRESA"
    " left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO"
    " left join CLIENTETIPO CT on CT.ID = C.ID_CLIENTETIPO"
    " left join VENDEDOR V on V.ID = EA.ID_VENDEDOR and V.ID_EMPRESA = EA.ID_EMPRESA"
    " left join EVENTOS_TIPO_EVENTO ETE on ETE.ID = EA.ID_TIPO_EVENTO and ETE.ID_EMPRESA = EA.ID_EMPRESA"
    " left join EVENTOS_LOCAL_SALAO ELS on ELS.ID = EA.ID_LOCAL_SALAO"
    " left join USUARIO U on U.PKIDUSUARIO = EA.ID_USUARIO");

// Goes with kJuncoesAgenda, whose aliases it uses, and ends without a comma because the join text
// follows directly. The aliases DATA_EVENTO and STATUS_AGENDA are the names the calculated-field
// handler reads, so renaming them here would blank the display columns.
const QString kColunasResumoAgenda = QStringLiteral(
    "select C.NOME, C.RAZAO, EA.DATA as DATA_EVENTO, EA.HORARIO_INICIO, EA.HORARIO_FIM, ETE.DESCRICAO as TIPODOEVENTO, "
    "ELS.DESCRICAO_LOCAL as LOCAL_SALAO_EVENTO, U.NOME as NOMEDOUSUARIO, V.NOME as VENDEDORAGENDA, EA.DATA_RESERVA, "
    "EA.STATUS as STATUS_AGENDA, EA.FECHADO, EA.ID as ID_AGENDA, EA.ID_CLIENTE, EA.ID_TIPO_EVENTO, EA.ID_LOCAL_SALAO, "
    "EA.ID_USUARIO, EA.ID_VENDEDOR");

// An order with its booking, package, price row and theme, its own client (whose receivables,
// cheques and contract they are, whoever the booking named) and the booking's hall and event
// type. Every order is listed and counted: a package, price row, theme, hall, event type, user
// or salesperson deleted since leaves its columns empty, never the order out.
QString JuncoesPedido()
{
    // Hall and event type hang on the booking, so an order whose booking is gone shows both empty,
    // while the salesperson and the user are the order's own. A caller's condition on a
    // left-joined alias, such as V.ID = ?, drops the orders that have no such row, because the
    // comparison with null is not true.
    return QStringLiteral(
               " from BUFFET_INF_PEDIDO BIP"
               " left join EVENTOS_AGENDAMENTO EA on EA.ID = BIP.ID_AGENDAMENTO and EA.ID_EMPRESA = BIP.ID_EMPRESA"
               " left join BUFFET_INF_PACOTES BP on BP.ID = BIP.ID_BUFFET_INF_PACOTES and BP.ID_EMPRESA = BIP.ID_EMPRESA"
               " left join BUFFET_INF_PACOTES_PRECOS BPP on BPP.ID = BIP.ID_BUFFET_INF_PACOTES_PRECO and BPP.ID_EMPRESA = BIP.ID_EMPRESA"
               " left join EVENTOS_TEMA ET on ET.ID = BIP.ID_TEMA and ET.ID_EMPRESA = BIP.ID_EMPRESA"
               " inner join CLIENTE C on C.ID = BIP.ID_CLIENTE and C.ID_EMPRESA = BIP.ID_EMPRESA"
               " left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO"
               " left join CLIENTETIPO CT on CT.ID = C.ID_CLIENTETIPO"
               " left join EVENTOS_TIPO_EVENTO ETE on ETE.ID = EA.ID_TIPO_EVENTO and ETE.ID_EMPRESA = EA.ID_EMPRESA"
               " left join EVENTOS_LOCAL_SALAO ELS on ELS.ID = EA.ID_LOCAL_SALAO"
               " left join USUARIO U on U.PKIDUSUARIO = BIP.ID_USUARIO"
               " left join VENDEDOR V on V.ID = BIP.ID_VENDEDOR and V.ID_EMPRESA = BIP.ID_EMPRESA");
}

// All of these are aggregates, so any plain column selected beside them must also be in the group
// by. CamposTotais reads the results by these aliases. For a 2000.00 order with a 5 per cent
// commission, PED_COMISSAO_PAGAR adds 100.00, while PED_COMISSAO_VALOR sums the commission amount
// stored on the order.
const QString kTotaisPedido = QStringLiteral(
    "sum(BIP.QTD_PESSOAS_ADICIONAL) as PED_QTD_PESSOAS, sum(BIP.TOTALBRUTO) as PED_TOTALBRUTO_1, "
    "sum(BIP.TOTAL_ADICIONAL_PESSOA) as PED_TOTALBRUTO_2, sum(BIP.TOTAL_ADICIONAL_CARDAPIO) as PED_TOTALBRUTO_3, "
    "sum(BIP.TOTAL_CUSTO_PROBLEMAS) as PED_TOTALBRUTO_4, sum(BIP.DESCONTO) as PED_DESCONTO, sum(BIP.ACRESCIMO) as PED_ACRESCIMO, "
    "sum(BIP.TOTALLIQUIDO) as PED_TOTALLIQUIDO, sum(BIP.TOTAL_ADICIONAL_PESSOA) as PED_TOTAL_ADICIONAL_PESSOA, "
    "sum(BIP.TOTAL_ADICIONAL_CARDAPIO) as PED_TOTAL_ADICIONAL_CARDAPIO, sum(BIP.TOTAL_CUSTO_PROBLEMAS) as PED_TOTAL_CUSTO_PROBLEMAS, "
    "sum(BIP.QTD_CONVIDADOS) as PED_QTD_CONVIDADOS, count(BIP.ID) as CONTAR_PEDIDO, avg(BIP.TOTALLIQUIDO) as MEDIA_TICKET, "
    "cast(sum(BIP.COMISSAO * BIP.TOTALLIQUIDO / 100) as numeric(18,4)) as PED_COMISSAO_PAGAR, avg(BIP.COMISSAO) as MEDIA_COMISSAO, "
    "avg(BIP.TOTAL_ADICIONAL_PESSOA) as MEDIA_CUSTO_AD_PESSOA, cast(avg(BIP.QTD_PESSOAS_ADICIONAL) as integer) as MEDIA_QTD_PESSOA_AD, "
    "cast(avg(BIP.QTD_CONVIDADOS) as integer) as MEDIA_QTD_CONVIDADOS, sum(BIP.COMISSAO_VALOR) as PED_COMISSAO_VALOR");

// Ends with a comma, so it must stand before another column list. When no order has the given
// status the two sums are null, whereas the two counts are 0.
const QString kAbertoFechado = QStringLiteral(
    "sum(case when BIP.STATUS_PEDIDO = 'A' then BIP.TOTALLIQUIDO end) as PEDIDO_VENDA, "
    "sum(case when BIP.STATUS_PEDIDO = 'F' then BIP.TOTALLIQUIDO end) as VENDA_REALIZADA, "
    "count(case when BIP.STATUS_PEDIDO = 'A' then 1 end) as PEDIDO_VENDA_CONTA, "
    "count(case when BIP.STATUS_PEDIDO = 'F' then 1 end) as VENDA_REALIZADA_CONTA, ");

// The order's own receivables: origin "P", its number, client and company.
const QString kReceberDoPedido = QStringLiteral(
    " inner join LANCAMENTO_A_RECEBER LAR on LAR.ID_EMPRESA = BIP.ID_EMPRESA and LAR.ID_CLIENTE = BIP.ID_CLIENTE"
    " and LAR.NUM_NOTA = BIP.ID and LAR.TIPO_LANCAMENTO = 'P'");

// The date columns a report may filter by. A placeholder cannot stand for a column name, so the
// chosen name becomes part of the SQL text; ColunaPermitida accepts it from this list and returns
// an empty string otherwise.
const QStringList kColunasData = {QStringLiteral("BIP.DATA_EVENTO"), QStringLiteral("BIP.DATA")};
// The name columns the client report may group by. Relatorio_Buffet_Inf_Periodo_Cliente picks the
// matching ID from the prefix: "C." takes C.ID and anything else V.ID. A name from a third table
// would need its own case there.
const QStringList kColunasNome = {QStringLiteral("C.NOME"), QStringLiteral("V.NOME")};

}  // namespace ev
}  // namespace

// ====================================================================== module

TDM_Eventos_Client::TDM_Eventos_Client(TDM_Eventos_Server* server, QObject* parent)
    : TDMClientBase(server->Server(), parent), eventosServer_(server)
{
    setObjectName(QStringLiteral("DM_Eventos_Client"));
    // The order matters: criaVisoes copies calculated-field handlers from datasets that
    // criaDataSets makes, so the working datasets come first. DataModuleCreate runs last, once the
    // datasets have been built.
    criaDataSets();
    criaVisoes();
    criaRelatorios();
    criaVendas();
    DataModuleCreate();
}

void TDM_Eventos_Client::DataModuleCreate()
{
    WireHandlers({QStringLiteral("cdsBuffet_Pac_Rel_Resumo"), QStringLiteral("cdsEVENTOS_VENDAS"),
                  QStringLiteral("cdsBuffet_Inf_Homenageados"), QStringLiteral("cdsBuffet_Inf_Ped_Card_Adic")});
}

const QStringList& TDM_Eventos_Client::ColunasOrdem()
{
    // The sort columns the selection routine accepts. Bare names serve the single-table selects
    // and prefixed ones the joined views, where ID or NOME alone would be ambiguous. A form that
    // sorts by a new column needs it added here, or the search is refused and its dataset closed.
    static const QStringList colunas = {
        QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("NOME"), QStringLiteral("DATA"),
        QStringLiteral("NOME_PACOTE"), QStringLiteral("DESCRICAO_LOCAL"), QStringLiteral("UNIDADE_MEDIDA"),
        QStringLiteral("ID_CARDAPIO"), QStringLiteral("ID_BUFFET_INF_PEDIDO"), QStringLiteral("ID_BUFFET_INF_PACOTES"),
        QStringLiteral("PAGANTES"), QStringLiteral("VALOR"), QStringLiteral("HORARIO_INICIO"), QStringLiteral("DESCRICAO_ITEM"),
        QStringLiteral("EA.ID"), QStringLiteral("EA.DATA"), QStringLiteral("EA.HORARIO_INICIO"), QStringLiteral("EA.HORARIO_FIM"),
        QStringLiteral("C.NOME"), QStringLiteral("V.NOME"), QStringLiteral("ELS.DESCRICAO_LOCAL"),
        QStringLiteral("BIP.ID"), QStringLiteral("BIP.DATA"), QStringLiteral("BIP.DATA_EVENTO"), QStringLiteral("BIP.NOME_PACOTE"),
        QStringLiteral("BIP.PAGANTES"), QStringLiteral("EVH.NOME"), QStringLiteral("EVH.ID"), QStringLiteral("BIC.DESCRICAO"),
        QStringLiteral("BPP.PAGANTES"), QStringLiteral("BPP.VALOR"),
    };
    return colunas;
}

// ---------------------------------------------------------------- working datasets

void TDM_Eventos_Client::criaDataSets()
{
    using namespace ev;
    // Derives the command's name from the dataset's by replacing the first three letters:
    // "cdsEventos_Tema" gives "Eventos_Tema" and then "sdsEventos_Tema", for which ComandoProjeto
    // is asked. A name without a three-letter prefix would lose part of itself.
    auto novo = [this](const char* nome) {
        const QString n = QString::fromLatin1(nome);
        return AddDataSet(n, TDM_Eventos_Server::ComandoProjeto(QStringLiteral("sds") + n.mid(3)));
    };

    cdsEventos_Tipo_Evento = novo("cdsEventos_Tipo_Evento");
    Define(*cdsEventos_Tipo_Evento, {{"ID", I, 0, true}, {"ID_EMPRESA", I, 0, true}, {"DESCRICAO", C, 60, true, "Descrição"}});

    cdsEventos_Tema = novo("cdsEventos_Tema");
    Define(*cdsEventos_Tema, {{"ID", I, 0, true}, {"ID_EMPRESA", I, 0, true}, {"DESCRICAO", C, 60, false, "Descrição do Tema"}});

    cdsEventos_Local_Salao = novo("cdsEventos_Local_Salao");
    // A hall has no ID_EMPRESA among its fields, and the joins of the views accordingly match it
    // by ID alone, unlike the event types and themes, which are matched by company too.
    Define(*cdsEventos_Local_Salao,
           {{"ID", I, 0, true}, {"DESCRICAO_LOCAL", C, 60, true, "Descrição do Local / Salão"}, {"ENDERECO", C, 50, false, "Endereço"},
            {"ENDERECONUM", I, 0, false, "End.Numero"}, {"COMPLEMENTO", C, 30, false, "Complemento"}, {"BAIRRO", C, 30, false, "Bairro"},
            {"ID_MUNICIPIO", I, 0, true}, {"CEP", C, 10}, {"UF", C, 2}, {"FONE1", C, 18, false, "Telefone 1"},
            {"FONE2", C, 18, false, "Telefone 2"}, {"FAX1", C, 18, false, "Fax 1"}, {"FAX2", C, 18, false, "Fax 2"},
            {"CELULAR1", C, 18, false, "Celular 1"}, {"CELULAR2", C, 18, false, "Celular 2"}, {"EMAIL1", C, 100, false, "e-mail 1"},
            {"EMAIL2", C, 100, false, "e-mail 2"}, {"CPF", C, 14}, {"CNPJ", C, 18}, {"CONTATO1", C, 34, false, "Contato 1"},
            {"CONTATO3", C, 34, false, "Contato 3"}, {"OBS1", M, 0, false, "Observações"},
            {"DTCADASTRO", D, 0, false, "Dt.Cadastro"}, {"DATA_ALT", S, 0, false, "Dt.Alterações"}});
    Calculado(*cdsEventos_Local_Salao, "lookupId_Municipio", C, 50, "Municipio");
    // The city name comes from DMClient's list, looked at afresh on each call because the module
    // may not exist and its list may be closed. In both cases, and when the hall has no city, the
    // invalid variant clears the column.
    cdsEventos_Local_Salao->OnCalcFields = [](TClientDataSet& ds) {
        QVariant nome;
        TClientDataSet* m = DMClient ? DMClient->cdsMunicipio : nullptr;
        TField* id = ds.FindField(QStringLiteral("ID_MUNICIPIO"));
        if (m && m->Active() && id && !id->IsNull())
            nome = m->Lookup(QStringLiteral("ID"), {id->AsInteger()}, QStringLiteral("NOMEACENTUADO"));
        Poe(ds, "lookupId_Municipio", nome);
    };

    cdsEventos_Agendamento = novo("cdsEventos_Agendamento");
    Define(*cdsEventos_Agendamento,
           {{"ID", I, 0, true}, {"ID_EMPRESA", I, 0, true}, {"ID_CLIENTE", I, 0, true}, {"ID_TIPO_EVENTO", I, 0, true},
            {"ID_LOCAL_SALAO", I, 0, true}, {"ID_USUARIO", I, 0, true}, {"ID_VENDEDOR", I, 0, true},
            {"DATA", D, 0, true, "Data Evento"}, {"HORARIO_INICIO", H, 0, true, "Horário incial"},
            {"HORARIO_FIM", H, 0, true, "Horário final"}, {"OBS", M, 0, false, "Observações"}, {"DATA_ALT", S},
            {"STATUS", C, 1}, {"DATA_RESERVA", D}, {"FECHADO", C, 1}});
    Calculado(*cdsEventos_Agendamento, "lookupTipoEvento", C, 60, "Tipo de Evento");
    Calculado(*cdsEventos_Agendamento, "lookupLocalSalao", C, 60, "Local / Salão");
    Calculado(*cdsEventos_Agendamento, "lookupCliente", C, 60, "Nome do Cliente");
    Calculado(*cdsEventos_Agendamento, "lookupUsuario", C, 60, "Usuário");
    Calculado(*cdsEventos_Agendamento, "lookupVendedor", C, 60, "Vendedor");
    Calculado(*cdsEventos_Agendamento, "xStatus", C, 30, "Status");
    Calculado(*cdsEventos_Agendamento, "xFechado", C, 20, "Fechado");
    // The names are resolved in memory from lists that must already be open; a closed list leaves
    // its column blank and no query is made for it. The operators' list is the exception, since
    // procura opens it on first use. The handler captures this module, so the dataset must not
    // calculate after the module is gone.
    cdsEventos_Agendamento->OnCalcFields = [this](TClientDataSet& ds) {
        Poe(ds, "lookupTipoEvento", procura(QStringLiteral("cdsEventos_Tipo_Evento"), QStringLiteral("ID"),
                                            ds.FieldByName(QStringLiteral("ID_TIPO_EVENTO")).Value(), QStringLiteral("DESCRICAO")));
        Poe(ds, "lookupLocalSalao", procura(QStringLiteral("cdsEventos_Local_Salao"), QStringLiteral("ID"),
                                            ds.FieldByName(QStringLiteral("ID_LOCAL_SALAO")).Value(), QStringLiteral("DESCRICAO_LOCAL")));
        Poe(ds, "lookupCliente", procura(QStringLiteral("DMClient.cdsClienteLookup"), QStringLiteral("ID"),
                                         ds.FieldByName(QStringLiteral("ID_CLIENTE")).Value(), QStringLiteral("NOME")));
        Poe(ds, "lookupUsuario", procura(QStringLiteral("usuarios"), QStringLiteral("PKIDUSUARIO"),
                                         ds.FieldByName(QStringLiteral("ID_USUARIO")).Value(), QStringLiteral("NOME")));
        Poe(ds, "lookupVendedor", procura(QStringLiteral("DMClient.cdsVendedor"), QStringLiteral("ID"),
                                          ds.FieldByName(QStringLiteral("ID_VENDEDOR")).Value(), QStringLiteral("NOME")));
        Poe(ds, "xStatus", TextoStatusAgendamento(Texto(ds, "STATUS")));
        Poe(ds, "xFechado", TextoFechadoAgendamento(Texto(ds, "FECHADO")));
    };

    cdsBuffet_Inf_Pacotes = novo("cdsBuffet_Inf_Pacotes");
    Define(*cdsBuffet_Inf_Pacotes,
           {{"ID", I, 0, true}, {"ID_EMPRESA", I, 0, true}, {"NOME_PACOTE", C, 60, true, "Nome do Pacote"},
            {"DESCRICAO_CORTESIA", C, 60, false, "Descrição da Cortesia"}, {"DESCRICAO_DURACAO", C, 60, false, "Descrição da Duração"},
            {"OBS", M, 0, false, "Observações "}, {"DATA_ALT", S, 0, false, "Dt.Alteração"}, {"ATIVO", C, 1, false, "Ativo"}});

    cdsBuffet_inf_pacotes_itens = novo("cdsBuffet_inf_pacotes_itens");
    Define(*cdsBuffet_inf_pacotes_itens,
           {{"ID", I, 0, true}, {"ID_EMPRESA", I, 0, true}, {"ID_BUFFET_INF_PACOTES", I, 0, true},
            {"DESCRICAO_ITEM", C, 60, true, "Descrição do Item"}, {"DATA_ALT", S, 0, false, "Dt.Alteração"}});

    cdsBuffet_inf_pac_Precos = novo("cdsBuffet_inf_pac_Precos");
    Define(*cdsBuffet_inf_pac_Precos,
           {{"ID", I, 0, true}, {"ID_EMPRESA", I, 0, true}, {"ID_BUFFET_INF_PACOTES", I, 0, true},
            {"DESCRICAO_PERIODO", C, 60, false, "Descrição do Período"}, {"VALOR", N, 2, false, "Valor Pacote", "R$ #,##0.00"},
            {"PAGANTES", I, 0, true, "Pagantes"}, {"DATA_ALT", S}});

    cdsBuffet_Inf_Pedido = novo("cdsBuffet_Inf_Pedido");
    Define(*cdsBuffet_Inf_Pedido,
           {{"ID", I, 0, true}, {"ID_EMPRESA", I, 0, true}, {"ID_TEMA", I, 0, true}, {"ID_CLIENTE", I, 0, true},
            {"ID_LOCAL_SALAO", I, 0, true}, {"ID_TIPO_EVENTO", I, 0, true}, {"ID_BUFFET_INF_PACOTES", I, 0, true},
            {"ID_BUFFET_INF_PACOTES_PRECO", I, 0, true}, {"ID_AGENDAMENTO", I, 0, true}, {"ID_USUARIO", I, 0, true},
            {"ID_VENDEDOR", I, 0, true}, {"DATA_EVENTO", D, 0, false, "Data do Evento"}, {"DATA", D, 0, true, "Dt.Pedido"},
            {"HORARIO_INICIO", H, 0, false, "Horário inicio"}, {"HORARIO_FIM", H, 0, false, "Horário Fim"},
            {"STATUS_PEDIDO", C, 1, true, "Status Pedido"}, {"QTD_PESSOAS_ADICIONAL", I, 0, false, "Qtd.Pessoas Adicionais"},
            {"VALOR_PESSOA_ADICIONAL", N, 2, false, "Valor Pessoas Adicionais", "#,##0.00"},
            {"TOTALBRUTO", N, 2, false, "Total Bruto", "#,##0.00"}, {"ACRESCIMO", N, 2, false, "Acréscimo", "#,##0.00"},
            {"TAXAACRESCIMO", N, 5, false, "Taxa Acresc.", "0.0000%"}, {"DESCONTO", N, 2, false, "Desconto", "#,##0.00"},
            {"TAXADESCONTO", N, 5, false, "Taxa Desc.", "0.0000%"}, {"TOTALLIQUIDO", N, 2, false, "Total Liquido", "#,##0.00"},
            {"COMISSAO", N, 2, false, "Comissão"}, {"DATA_ALT", S}, {"PACOTE_PRECO_FIXO", C, 1, true, "Pacote Pr.Fixo"},
            {"DATA_FECHAMENTO", D, 0, false, "Dt.Fechamento"},
            {"TOTAL_ADICIONAL_PESSOA", N, 2, false, "Total Adicional pessoa", "#,##0.00"},
            {"TOTAL_ADICIONAL_CARDAPIO", N, 2, false, "Total Adicional Cardápio", "#,##0.00"},
            {"TOTAL_CUSTO_PROBLEMAS", N, 2, false, "Total Custo Problemas", "#,##0.00"}, {"OBSERVACAO", M, 0, false, "Observações"},
            {"QTD_CONVIDADOS", I, 0, false, "Qtd.Convidados"}, {"DATA_CONTRATO", D, 0, false, "Data Ass.Contrato"},
            {"COMISSAO_VALOR", N, 2, false, "Comissão Valor", "#,##0.00"}});
    Calculado(*cdsBuffet_Inf_Pedido, "lookupCliente", C, 60, "Cliente");
    Calculado(*cdsBuffet_Inf_Pedido, "lookupVendedor", C, 60, "Vendedor");
    Calculado(*cdsBuffet_Inf_Pedido, "lookupTipoEvento", C, 60, "Tipo do Evento");
    Calculado(*cdsBuffet_Inf_Pedido, "lookupLocalSalao", C, 60, "Local / Salão");
    Calculado(*cdsBuffet_Inf_Pedido, "lookupTema", C, 60, "Tema do Buffet");
    Calculado(*cdsBuffet_Inf_Pedido, "lookupPacote", C, 60, "");
    Calculado(*cdsBuffet_Inf_Pedido, "xPacotePrFixo", C, 5, "Pacote Pr.Fixo");
    Dinheiro(*cdsBuffet_Inf_Pedido, "xTotalBrutoTudo", "Total Bruto", "R$ #,##0.00");
    // The salesperson's name comes from cdsConsVendedor here but from cdsVendedor in the booking,
    // so each list has to be open for its own screen. In the gross total, 5000.00 for the package,
    // 300.00 for extra persons and 200.00 for the menu give 5500.00; a TOTAL_CUSTO_PROBLEMAS of
    // 100.00 already lies within the 300.00.
    cdsBuffet_Inf_Pedido->OnCalcFields = [this](TClientDataSet& ds) {
        Poe(ds, "lookupCliente", procura(QStringLiteral("DMClient.cdsClienteLookup"), QStringLiteral("ID"),
                                         ds.FieldByName(QStringLiteral("ID_CLIENTE")).Value(), QStringLiteral("NOME")));
        Poe(ds, "lookupVendedor", procura(QStringLiteral("DMClient.cdsConsVendedor"), QStringLiteral("ID"),
                                          ds.FieldByName(QStringLiteral("ID_VENDEDOR")).Value(), QStringLiteral("NOME")));
        Poe(ds, "lookupTipoEvento", procura(QStringLiteral("cdsEventos_Tipo_Evento"), QStringLiteral("ID"),
                                            ds.FieldByName(QStringLiteral("ID_TIPO_EVENTO")).Value(), QStringLiteral("DESCRICAO")));
        Poe(ds, "lookupLocalSalao", procura(QStringLiteral("cdsEventos_Local_Salao"), QStringLiteral("ID"),
                                            ds.FieldByName(QStringLiteral("ID_LOCAL_SALAO")).Value(), QStringLiteral("DESCRICAO_LOCAL")));
        Poe(ds, "lookupTema", procura(QStringLiteral("cdsEventos_Tema"), QStringLiteral("ID"),
                                      ds.FieldByName(QStringLiteral("ID_TEMA")).Value(), QStringLiteral("DESCRICAO")));
        Poe(ds, "lookupPacote", procura(QStringLiteral("cdsBuffet_Inf_Pacotes"), QStringLiteral("ID"),
                                        ds.FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).Value(), QStringLiteral("NOME_PACOTE")));
        Poe(ds, "xPacotePrFixo", TextoSimNao(Texto(ds, "PACOTE_PRECO_FIXO")));
        // Other costs are already part of the extra-person total: counted once.
        PoeDinheiro(ds, "xTotalBrutoTudo",
                    Valor(ds, "TOTALBRUTO") + Valor(ds, "TOTAL_ADICIONAL_PESSOA") + Valor(ds, "TOTAL_ADICIONAL_CARDAPIO"));
    };

    cdsBuffet_Inf_Homenageados = novo("cdsBuffet_Inf_Homenageados");
    Define(*cdsBuffet_Inf_Homenageados,
           {{"ID", I, 0, true}, {"ID_EMPRESA", I, 0, true}, {"ID_BUFFET_INF_PEDIDO", I, 0, true}, {"ID_CLIENTE", I, 0, true},
            {"ID_PARENTESCO", I}, {"DATA_ALT", S}, {"NOME", C, 50}, {"COMO_CHAMAR", C, 50}, {"DTNASCIMENTO", D},
            {"FONE", C, 18}, {"CELULAR", C, 18}, {"EMAIL", C, 100}});
    Calculado(*cdsBuffet_Inf_Homenageados, "xIdade", I, 0, "Idade");
    // Shows nothing when the birth date is empty, where Idade alone would give 0. The handler
    // works only on the dataset passed to it, which lets criaVisoes reuse it for the honourees'
    // view; that view must bring DTNASCIMENTO.
    cdsBuffet_Inf_Homenageados->OnCalcFields = [](TClientDataSet& ds) {
        TField* f = ds.FindField(QStringLiteral("DTNASCIMENTO"));
        Poe(ds, "xIdade", f && !f->IsNull() ? QVariant(Idade(ds)) : QVariant());
    };

    cdsBuffet_Inf_Unidade = novo("cdsBuffet_Inf_Unidade");
    Define(*cdsBuffet_Inf_Unidade,
           {{"ID", I, 0, true}, {"UNIDADE_MEDIDA", C, 20, true, "Unidade de Medida"}, {"DATA_ALT", S, 0, false, "Dt.Alterações"}});

    cdsBuffet_Inf_Cardapio = novo("cdsBuffet_Inf_Cardapio");
    Define(*cdsBuffet_Inf_Cardapio,
           {{"ID", I, 0, true, "Id"}, {"ID_EMPRESA", I, 0, true, "Id Empresa"}, {"ID_UNIDADE", I, 0, true, "Id Unidade"},
            {"DESCRICAO", C, 80, true, "Descrição Cardápio"}, {"VALOR", N, 2, true, "Valor", "R$ #,##0.00"},
            {"DATA_ALT", S, 0, false, "Dt.Alterações"}});
    Calculado(*cdsBuffet_Inf_Cardapio, "lookupUnidade", C, 20, "Unidade de Medida");
    // The unit is shown only while cdsBuffet_Inf_Unidade is open and not being edited, as procura
    // requires.
    cdsBuffet_Inf_Cardapio->OnCalcFields = [this](TClientDataSet& ds) {
        Poe(ds, "lookupUnidade", procura(QStringLiteral("cdsBuffet_Inf_Unidade"), QStringLiteral("ID"),
                                         ds.FieldByName(QStringLiteral("ID_UNIDADE")).Value(), QStringLiteral("UNIDADE_MEDIDA")));
    };

    cdsBuffet_Inf_Ped_Card_Adic = novo("cdsBuffet_Inf_Ped_Card_Adic");
    // The field list has no ID of its own: a row names its order, company and menu item. VALOR is
    // kept on the row, apart from the VALOR of cdsBuffet_Inf_Cardapio.
    Define(*cdsBuffet_Inf_Ped_Card_Adic,
           {{"ID_PEDIDO", I, 0, true, "Id Pedido"}, {"ID_EMPRESA", I, 0, true, "Id Empresa"}, {"ID_CARDAPIO", I, 0, true, "Id Cardapio"},
            {"QUANTIDADE", N, 2, true, "Quantidade"}, {"VALOR", N, 2, true, "Valor", "R$ #,##0.00"},
            {"CORTESIA", C, 1, true, "Cortesia"}, {"DATA_ALT", S}});
    Calculado(*cdsBuffet_Inf_Ped_Card_Adic, "xCortesia", C, 5, "Cortesia");
    // Captures nothing, so the order's menu view can take over the same handler.
    cdsBuffet_Inf_Ped_Card_Adic->OnCalcFields = [](TClientDataSet& ds) { Poe(ds, "xCortesia", TextoSimNao(Texto(ds, "CORTESIA"))); };

    cdsExecSQL = AddDataSet(QStringLiteral("cdsExecSQL"));
    cdsAuxiliar = AddDataSet(QStringLiteral("cdsAuxiliar"));
    cdsAuxiliar->SetProvider(server_->Provider(QStringLiteral("sdsExecSQL")));

    // Created directly and not through AddDataSet, so procura reaches it by the special name
    // "usuarios" and not by a dataset name. This module is its parent and frees it.
    lookupUsuario_ = new TClientDataSet(QStringLiteral("sdsEventosLookupUsuario"), this);
    lookupUsuario_->SetProvider(server_->Provider(QStringLiteral("sdsEventosLookupUsuario")));
}

// Finds a display text for a stored ID in a list named by a string: "usuarios" for the operators,
// "DMClient." plus a name for three lists of the main client module, and anything else for a
// dataset of this module. Whatever prevents the lookup gives an empty value, so a calculated
// column goes blank instead of raising while a grid is painted.
QVariant TDM_Eventos_Client::procura(const QString& lista, const QString& chave, const QVariant& valor, const QString& resultado)
{
    if (!valor.isValid() || valor.isNull()) return QVariant();
    TClientDataSet* ds = nullptr;
    if (lista == QLatin1String("usuarios")) {
        // The operators' names, read once (a short list).
        if (!lookupUsuario_->Active())
            Seleciona(*lookupUsuario_, QStringLiteral("select PKIDUSUARIO, NOME from USUARIO"), {}, QStringLiteral("Usuários"));
        ds = lookupUsuario_;
    } else if (lista.startsWith(QLatin1String("DMClient."))) {
        if (!DMClient) return QVariant();
        // Only these three endings are known. Another "DMClient." name leaves `ds` null and gives
        // an empty result, so a new list needs a branch here.
        if (lista.endsWith(QLatin1String(".cdsClienteLookup"))) ds = DMClient->cdsClienteLookup;
        else if (lista.endsWith(QLatin1String(".cdsConsVendedor"))) ds = DMClient->cdsConsVendedor;
        else if (lista.endsWith(QLatin1String(".cdsVendedor"))) ds = DMClient->cdsVendedor;
    } else {
        ds = DataSet(lista);
    }
    // A list being inserted into or edited is left alone, so a lookup does not run across a
    // half-entered record. While an event type is being edited, for example, the bookings show no
    // event type name when they are recalculated.
    if (!ds || !ds->Active() || ds->State() != TDataSetState::dsBrowse) return QVariant();
    return ds->Lookup(chave, {valor}, resultado);
}

// ---------------------------------------------------------------- status texts

QString TDM_Eventos_Client::TextoStatusAgendamento(const QString& status)
{
    // "X" is the letter MarcarReservasVencidas writes when a reservation's deadline passes. An
    // empty or unknown letter falls through to the last text.
    if (status == QLatin1String("R")) return QStringLiteral("Reservado");
    if (status == QLatin1String("C")) return QStringLiteral("Confirmado");
    if (status == QLatin1String("X")) return QStringLiteral("Prazo Vencido");
    return QStringLiteral("Não Informado");
}

QString TDM_Eventos_Client::TextoFechadoAgendamento(const QString& fechado)
{
    // Tells the state of the booking's order, not of the booking itself. Anything but "A" or "F",
    // the empty value included, means that no order exists yet.
    if (fechado == QLatin1String("A")) return QStringLiteral("Pedido Aberto");
    if (fechado == QLatin1String("F")) return QStringLiteral("Pedido Fechado");
    return QStringLiteral("Sem Pedido");
}

QString TDM_Eventos_Client::TextoSimNao(const QString& letra)
{
    // Only a capital "S" counts as yes; an empty value and a lower-case letter both read as "Não".
    return letra == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Orders use the same letters "A" and "F" as the booking's FECHADO, so the texts are shared,
// including the "Sem Pedido" fallback.
QString TDM_Eventos_Client::TextoStatusPedido(const QString& status) { return TextoFechadoAgendamento(status); }

QString TDM_Eventos_Client::TextoStatusPedidoResumo(const QString& status)
{
    // The short form for narrow columns. It shares the letters of TextoStatusPedido but has its
    // own fallback, so a new status letter has to be added in both.
    if (status == QLatin1String("A")) return QStringLiteral("Aberto");
    if (status == QLatin1String("F")) return QStringLiteral("Fechado");
    return QStringLiteral("Nenhum");
}

// ---------------------------------------------------------------- the selector pattern

bool TDM_Eventos_Client::seleciona(TClientDataSet& ds, const SqlFragment& base, const SqlFragment& sWhere, const QString& sOrdem,
                                   const QString& titulo, bool quieto, bool mostraSQL)
{
    QString ordem;
    // The sort order is text from the caller and cannot be bound, so it is checked against
    // ColunasOrdem first. A refusal closes the dataset, so that rows of an earlier search are not
    // taken for the result of this one.
    if (!SqlParametros::OrdemPermitida(sOrdem, ColunasOrdem(), titulo, &ordem)) {
        ds.Close();
        return false;
    }
    // Text and bound values are joined in the same order, so the values of `base` come before
    // those of `sWhere`, matching their placeholders. `sWhere` must continue a where clause, with
    // " and ...", which is why the bases end in "where 1=1" when they have no condition of their
    // own.
    const SqlFragment sql = base + sWhere + SqlFragment(ordem);
    // With `quieto`, the attached controls are not refreshed while the rows are being replaced;
    // they are switched on again only after the opening.
    if (quieto) ds.DisableControls();
    const bool achou = Seleciona(ds, sql, titulo);
    if (quieto) ds.EnableControls();
    // Closed after a call means the database refused the statement.
    if (mostraSQL && !ds.Active()) ShowMessage(sql.sql);
    // False covers both an empty result and a refused statement. A caller that must tell them
    // apart looks at Active(): the dataset is open in the first case and closed in the second.
    return achou;
}

// This method and the selectors below open an editable dataset on a single table. With an empty
// `sWhere` the rows of every company are read, so the company condition has to come from the
// caller, as Prepara_SQL_Abertura_Buffet_Inf_Pedido does with its shared fragment.
bool TDM_Eventos_Client::Selecionar_Tipo_Evento_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsEventos_Tipo_Evento, " Select * from EVENTOS_TIPO_EVENTO where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Tipo Eventos CRUD"));
}

bool TDM_Eventos_Client::Selecionar_Tema_Evento_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsEventos_Tema, " Select * from EVENTOS_TEMA where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Eventos Tema CRUD"));
}

// The rows hold only IDs of client, hall, user and salesperson. Their names are calculated from
// other lists, so those lists should be open before this is called.
bool TDM_Eventos_Client::Selecionar_Agendamento_Evento_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsEventos_Agendamento, " Select * from EVENTOS_AGENDAMENTO where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Eventos Agendamento CRUD"));
}

bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsBuffet_Inf_Pacotes, " Select * from BUFFET_INF_PACOTES where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Buffet Infantil Pacotes CRUD"));
}

bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsBuffet_inf_pacotes_itens, " Select * from BUFFET_INF_PACOTES_ITENS where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Buffet Infantil Pacotes Itens CRUD"));
}

bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_Precos_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsBuffet_inf_pac_Precos, " Select * from BUFFET_INF_PACOTES_PRECOS where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Buffet Infantil Pacotes Preços CRUD"));
}

// Fills the same dataset as SelecionaBuffet_Inf_ID, so either call replaces the rows the other one
// loaded.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pedido_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsBuffet_Inf_Pedido, " Select * from BUFFET_INF_PEDIDO where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Buffet Infantil Pedido CRUD"));
}

bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Homenageados_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsBuffet_Inf_Homenageados, " Select * from BUFFET_INF_HOMENAGEADOS where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Buffet Infantil Homenageados CRUD"));
}

// Runs with the controls switched off, unlike the other editable selectors of this group.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pedido_Card_Adicional_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsBuffet_Inf_Ped_Card_Adic, " Select * from buffet_inf_ped_card_adic where 1=1 ", sWhere, sOrdem,
                     QStringLiteral("Seleciona Buffet Infantil Pedido Cardapio Adicional CRUD"), true);
}

// ---------------------------------------------------------------- look-ups and checks

bool TDM_Eventos_Client::SelecionaBuffet_Inf_ID(int iID, int iID_Empresa)
{
    // Loads one order into the editable dataset, replacing what it held. The order is looked for
    // by ID and company together, so an ID belonging to another company gives no row and false.
    // Both values are bound in `base`, which leaves the extra condition and the sort order empty.
    return seleciona(*cdsBuffet_Inf_Pedido,
                     SqlFragment(QStringLiteral(" Select * from BUFFET_INF_PEDIDO where ID = ? and ID_EMPRESA = ? "), {iID, iID_Empresa}),
                     SqlFragment(), QString(), QStringLiteral("Verifica Buffet Infantil Pedido...ID "), true);
}

// Returns the highest honouree ID among the rows the condition selects, not a reserved or next
// one. Max() over no rows still gives one row, holding null, so an empty selection is not seen as
// "not found".
int TDM_Eventos_Client::SelecionaHomenageadosBuffet_Inf_MaxID(const SqlFragment& sWhere)
{
    const bool achou = AbreRascunho(*sds_Con_2Camadas,
                                    SqlFragment(" Select Max(ID) as Ultimo from BUFFET_INF_HOMENAGEADOS where 1=1 ") + sWhere,
                                    QStringLiteral("Seleciona Homenageados Buffet Infantil Max ID"));
    int ultimo = 0;
    // Asked for in capitals because the unquoted alias Ultimo comes back from the database folded
    // to upper case.
    if (achou) ultimo = sds_Con_2Camadas->FieldByName(QStringLiteral("ULTIMO")).AsInteger();
    // The scratch dataset is shared with other methods, so the value is copied out first and the
    // dataset closed before returning.
    sds_Con_2Camadas->Close();
    return ultimo;
}

// Prefers the city's accented name and falls back to the plain one when that is blank. The result
// is empty when the company does not exist or its city is not found, since the join then gives no
// row.
QString TDM_Eventos_Client::CidadeEmpresa(int iID_Empresa)
{
    const bool achou = AbreRascunho(*sds_Con_2Camadas,
                                    SqlFragment(QStringLiteral(" select M.NOME, M.NOMEACENTUADO from EMPRESA E "
                                                               "inner join MUNICIPIO M on M.ID = E.ID_MUNICIPIO where E.ID = ? "),
                                                {iID_Empresa}),
                                    QStringLiteral("Cidade da Empresa"));
    QString cidade;
    if (achou) {
        cidade = sds_Con_2Camadas->FieldByName(QStringLiteral("NOMEACENTUADO")).AsString().trimmed();
        if (cidade.isEmpty()) cidade = sds_Con_2Camadas->FieldByName(QStringLiteral("NOME")).AsString().trimmed();
    }
    sds_Con_2Camadas->Close();
    return cidade;
}

bool TDM_Eventos_Client::AtravessaMeiaNoite(const QTime& inicio, const QTime& fim)
{
    // From 20:00 to 01:00 is true and from 18:00 to 23:00 false. From 19:00 to 00:00 is false as
    // well: an event ending exactly at midnight takes nothing from the next day. Either time
    // missing gives false.
    return inicio.isValid() && fim.isValid() && fim < inicio && fim > QTime(0, 0);
}

// Counts bookings that could meet one on `dtData`. It takes those of that day, those of the day
// before that run past midnight and, only if the new booking does so itself, those of the day
// after. For 10 May with the flag set, one of 9 May from 22:00 to 02:00 counts, and so does any of
// 11 May. The flag is bound as 1 or 0 and switches the last branch through "? = 1". `sWhere` then
// narrows the count.
int TDM_Eventos_Client::Verificar_Local_Agendamento_Dia(const QDate& dtData, const SqlFragment& sWhere, const QString& sOrdem,
                                                        bool atravessaMeiaNoite)
{
    const QString titulo = QStringLiteral("Verificar mais de um Agendamento no Local/Salão");
    QString ordem;
    if (!SqlParametros::OrdemPermitida(sOrdem, ColunasOrdem(), titulo, &ordem)) return 0;
    const bool achou = AbreRascunho(
        *sds_Exec_2Camadas,
        SqlFragment(QStringLiteral(" Select Count(ID) as QTD from EVENTOS_AGENDAMENTO where (DATA = ? or (DATA = ? and HORARIO_FIM < "
                                   "HORARIO_INICIO and HORARIO_FIM > '00:00:00') or (DATA = ? and ? = 1)) "),
                    {dtData, dtData.addDays(-1), dtData.addDays(1), atravessaMeiaNoite ? 1 : 0})
            + sWhere + SqlFragment(ordem),
        titulo);
    // The count is copied before the scratch dataset closes.
    int qtd = 0;
    if (achou) qtd = sds_Exec_2Camadas->FieldByName(QStringLiteral("QTD")).AsInteger();
    sds_Exec_2Camadas->Close();
    return qtd;
}

// Opens the lists an order form needs, so that the names calculated through procura can be found.
// Lists that do not depend on the company are read only if still closed, while packages, prices,
// items, event types and themes are read again on every call for the current company.
void TDM_Eventos_Client::Prepara_SQL_Abertura_Buffet_Inf_Pedido()
{
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    if (DMClient) {
        // The settings are read only once; a change of company while this dataset stays open does
        // not reload them here.
        if (!DMClient->cdsConfiguracoesGerais->Active()) DMClient->SelecionaConfig_Gerais_Empresa(empresa);
        if (!DMClient->cdsTipoPagamento->Active())
            Seleciona(*DMClient->cdsTipoPagamento, DMClient->cdsTipoPagamento->Provider()->DefaultCommandText(), {},
                      QStringLiteral("Tipo de Pagamento"));
    }
    // The document types live in the second client module, so this part is skipped when that
    // module does not exist.
    if (DMClient2) {
        TClientDataSet* tipos =
            DMClient2->AddDataSet(QStringLiteral("cdsTipoDocumento"), QStringLiteral("select * from TIPODOCUMENTO order by DESCRICAO"));
        if (!tipos->Active())
            Seleciona(*tipos, tipos->Provider()->DefaultCommandText(), {}, QStringLiteral("Tipo de Documento"));
    }
    if (!cdsEventos_Local_Salao->Active())
        Seleciona(*cdsEventos_Local_Salao, cdsEventos_Local_Salao->Provider()->DefaultCommandText(), {},
                  QStringLiteral("Eventos Local Salão"));
    // One fragment, with its bound company, is reused by the five selectors and by the client
    // list. Its leading " and " requires a where clause already begun in each base.
    const SqlFragment daEmpresa(QStringLiteral(" and ID_EMPRESA = ? "), {empresa});
    Selecionar_Buffet_Inf_Pacotes_CRUD(daEmpresa, QStringLiteral(" Order By ID "));
    Selecionar_Buffet_Inf_Pacotes_Precos_CRUD(daEmpresa, QStringLiteral(" "));
    Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(daEmpresa, QStringLiteral(" "));
    Selecionar_Tipo_Evento_CRUD(daEmpresa, QStringLiteral(" order by ID"));
    Selecionar_Tema_Evento_CRUD(daEmpresa, QStringLiteral(" order by ID"));
    // Lets the window repaint between the slow reads. Pending user events are handled too, so code
    // triggered by them may run while only part of the lists is open.
    QCoreApplication::processEvents();
    if (DMClient) {
        DMClient->LocalizaCliente_Lookup(daEmpresa, SqlFragment(" Order By Nome "));
        QCoreApplication::processEvents();
        // Here the ordering travels inside the fragment, after the bound company condition,
        // because LocalizaVendedor is called with a single argument.
        DMClient->LocalizaVendedor(SqlFragment(QStringLiteral(" and V.ID_EMPRESA = ? Order By V.Nome "), {empresa}));
    }
}

// ---------------------------------------------------------------- views

namespace {
namespace ev {

// The order totals' calculated fields; `copias`: xDesconto, xAcrescimo and xTotalLiquido too.
void CamposTotais(TClientDataSet& ds, bool copias)
{
    Dinheiro(ds, "xTotalBruto", "Total Bruto", "R$ #,##0.00");
    Dinheiro(ds, "xTaxaDesconto", "", "0.00 %");
    Dinheiro(ds, "xTaxaAcrescimo", "", "0.00 %");
    Dinheiro(ds, "xTotalComissao", "Total Comissão");
    if (copias)
        for (const char* n : {"xDesconto", "xAcrescimo", "xTotalLiquido"}) Dinheiro(ds, n);
    // The flag is captured by value because the handler lives on in the dataset long after this
    // function has returned.
    ds.OnCalcFields = [copias](TClientDataSet& d) {
        // Stays true only if all three gross sums are null or absent, as when no order falls in
        // the period. The percentages are then left blank and not computed from a total that is
        // merely a default.
        bool vazio = true;
        for (const char* n : {"PED_TOTALBRUTO_1", "PED_TOTALBRUTO_2", "PED_TOTALBRUTO_3"}) {
            TField* f = d.FindField(QString::fromLatin1(n));
            if (f && !f->IsNull()) vazio = false;
        }
        // Other costs are already part of the extra-person total (_2): counted once.
        const Money bruto = Valor(d, "PED_TOTALBRUTO_1") + Valor(d, "PED_TOTALBRUTO_2") + Valor(d, "PED_TOTALBRUTO_3");
        PoeDinheiro(d, "xTotalBruto", bruto);
        // With sums of 10000.00, 800.00 and 200.00 the gross is 11000.00, and a discount of 550.00
        // shows as 5.00 per cent. The discount and the increase are both measured against this
        // gross, not against the net total.
        Percentual(d, "xTaxaDesconto", "PED_DESCONTO", bruto, vazio);
        Percentual(d, "xTaxaAcrescimo", "PED_ACRESCIMO", bruto, vazio);
        // Shows the sum of the commission amounts stored on the orders, not PED_COMISSAO_PAGAR,
        // which is worked out again from rate and net total.
        Copia(d, "xTotalComissao", "PED_COMISSAO_VALOR");
        if (copias) {
            Copia(d, "xDesconto", "PED_DESCONTO");
            Copia(d, "xAcrescimo", "PED_ACRESCIMO");
            Copia(d, "xTotalLiquido", "PED_TOTALLIQUIDO");
        }
    };
}

// The receivable totals' copies; `saldo`: xTotal_Pago, xTotalPagar and xTotalSaldo too.
void CamposReceber(TClientDataSet& ds, bool saldo)
{
    // These five columns exist for every receivable report. The balance columns are added, and
    // later filled, only with `saldo`, because the report by payment has no balance to show.
    for (const char* n : {"xValor_Documento", "xTotal_Multa", "xTotal_Juros", "xTotal_Outros", "xTotal_Desconto"}) Dinheiro(ds, n);
    if (saldo)
        for (const char* n : {"xTotal_Pago", "xTotalPagar", "xTotalSaldo"}) Dinheiro(ds, n);
    ds.OnCalcFields = [saldo](TClientDataSet& d) {
        Copia(d, "xValor_Documento", "VALOR_DOCUMENTO");
        Copia(d, "xTotal_Multa", "TOTAL_MULTA");
        Copia(d, "xTotal_Juros", "TOTAL_JUROS");
        Copia(d, "xTotal_Outros", "TOTAL_OUTROS");
        Copia(d, "xTotal_Desconto", "TOTAL_DESCONTOS");
        // Reports of payments alone end here. From the declaration below on, the name `saldo`
        // means the amount and hides the captured flag.
        if (!saldo) return;
        Copia(d, "xTotal_Pago", "TOTAL_PAGO");
        // What is still owed, as the receivable balance counts it (its collection fees too).
        const Money saldo = Valor(d, "SALDO_RECEBER");
        // What was due is rebuilt from what is still owed plus what was paid: 300.00 owed and
        // 700.00 paid give 1000.00. A statement that brings no SALDO_RECEBER has a default balance
        // here, so the total due equals the amount paid.
        PoeDinheiro(d, "xTotalPagar", saldo + Valor(d, "TOTAL_PAGO"));
        PoeDinheiro(d, "xTotalSaldo", saldo);
    };
}

// Labels and display formats of a view's columns, set each time it opens (its columns come from
// the statement).
struct Rotulo {
    const char* coluna;
    const char* rotulo;
    const char* formato = "";
};

void Rotula(TClientDataSet& ds, std::vector<Rotulo> rotulos)
{
    // The fields of a view come from its statement and exist only once it is open, so labels set
    // earlier would have nothing to act on. The list is moved into the handler, which keeps it for
    // later openings. A second call for the same dataset would replace the first list, so all of a
    // view's labels go in one call.
    ds.AfterOpen = [rotulos = std::move(rotulos)](TClientDataSet& d) {
        for (const Rotulo& r : rotulos) {
            TField* f = d.FindField(QString::fromLatin1(r.coluna));
            // A label whose column the current statement does not bring is passed over, which lets
            // several reports share one list.
            if (!f) continue;
            // An empty label or format leaves that property of the field as it was, so an entry
            // may set only one of the two.
            if (*r.rotulo) f->SetDisplayLabel(QString::fromUtf8(r.rotulo));
            if (*r.formato) f->SetDisplayFormat(QString::fromUtf8(r.formato));
        }
    };
}

}  // namespace ev
}  // namespace

// The views take their columns from the statement run at each opening. Only calculated columns are
// declared here, and their handlers depend on the aliases used in the Consulta methods.
void TDM_Eventos_Client::criaVisoes()
{
    using namespace ev;
    cdsConsulta_Eventos_Agendamento = AddDataSet(QStringLiteral("cdsConsulta_Eventos_Agendamento"));
    Calculado(*cdsConsulta_Eventos_Agendamento, "xSemana", C, 20, "Dia da Semana");
    cdsConsulta_Agendamento_Resumo = AddDataSet(QStringLiteral("cdsConsulta_Agendamento_Resumo"));
    // One handler serves both booking views. Only the detailed one has xSemana, which is why the
    // handler tests for that field before working out the weekday.
    for (TClientDataSet* ds : {cdsConsulta_Eventos_Agendamento, cdsConsulta_Agendamento_Resumo}) {
        Calculado(*ds, "xStatus", C, 30, "Status");
        Calculado(*ds, "xFechado", C, 20, "Fechado");
        ds->OnCalcFields = [](TClientDataSet& d) {
            if (d.FindField(QStringLiteral("xSemana"))) Poe(d, "xSemana", DiaSemana(d, "DATA_EVENTO"));
            Poe(d, "xStatus", TextoStatusAgendamento(Texto(d, "STATUS_AGENDA")));
            Poe(d, "xFechado", TextoFechadoAgendamento(Texto(d, "FECHADO")));
        };
    }

    Rotula(*cdsConsulta_Eventos_Agendamento,
           {{"NOME", "Nome Cliente"}, {"DATA_EVENTO", "Data Evento"}, {"LOCAL_SALAO_EVENTO", "Local/Salão do Evento"}});
    Rotula(*cdsConsulta_Agendamento_Resumo,
           {{"LOCAL_SALAO_EVENTO", "Local / Salão"}, {"NOMEDOUSUARIO", "Usuário"}, {"VENDEDORAGENDA", "Vendedor(a)"}});

    cdsConsulta_Buffet_Inf_Pedido = AddDataSet(QStringLiteral("cdsConsulta_Buffet_Inf_Pedido"));
    Rotula(*cdsConsulta_Buffet_Inf_Pedido,
           {{"NOMEVENDEDOR", "Vendedor(a)"}, {"TIPODOEVENTO", "Tipo do Evento"}, {"TEMA_DA_FESTA", "Tema da Festa"},
            {"NOME_PACOTE", "Pacote"}, {"DESCRICAO_PACOTE_PRECO", "Periodo do Pacote"}, {"VALOR_PACOTE_PRECOS", "Valor do Pacote"},
            {"QTD_PAGANTES_PACOTE_PRECO", "Qtd. Pagantes"}, {"PED_DATA_EVENTO", "Dt. Evento"}, {"PED_DATA", "Dt. Pedido"},
            {"PED_HORAIO_I", "Horário Inicio"}, {"PED_HORAIO_F", "Horário Fim"}, {"PED_QTD_PESSOAS", "", "0"},
            {"PED_VALOR_PESSOA_AD", "", "0.00"}, {"PED_TOTALBRUTO", "", "R$ #,##0.00"}, {"PED_DESCONTO", "", "R$ #,##0.00"},
            {"PED_TAXADESCONTO", "", "0.00 %"}, {"PED_ACRESCIMO", "", "R$ #,##0.00"}, {"PED_TAXAACRESCIMO", "", "0.00 %"},
            {"PED_TOTALLIQUIDO", "Total Liquido", "R$ #,##0.00"}, {"PED_COMISSAO", "% Comissão", "0.00 %"},
            {"PED_QTD_CONVIDADOS", "Qtd.Convidados"}, {"PED_COMISSAO_VALOR", "R$ Comissão", "#,##0.00"}});
    TClientDataSet& p = *cdsConsulta_Buffet_Inf_Pedido;
    Calculado(p, "xStatus_Pedido", C, 20, "Status");
    Calculado(p, "xStatus_PedidoResumo", C, 10, "Status");
    for (const char* n : {"xTotalBruto", "xTotalLiquido", "xDesconto", "xAcrescimo", "xTotalAdicionalPessoa", "xTotalAdicionalCardapio",
                          "xTotalCustoProblemas"})
        Dinheiro(p, n);
    Dinheiro(p, "xTotalAdicional", "Total Pessoas Adicionais");
    Calculado(p, "xDiaSemana", C, 20, "Dia Semana");
    Dinheiro(p, "xTotalBrutoTudo", "Total Bruto");
    Dinheiro(p, "xTotalComissao", "Total Comissão");
    // Reads the aliases given by Consulta_Buffet_Inf_Periodo, most of them starting with PED_. The
    // stored amounts are copied as they are, empty ones staying empty, while the two totals worked
    // out here always receive a value.
    p.OnCalcFields = [](TClientDataSet& d) {
        const QString status = Texto(d, "PED_STATUS_PEDIDO");
        Poe(d, "xStatus_Pedido", TextoStatusPedido(status));
        Poe(d, "xStatus_PedidoResumo", TextoStatusPedidoResumo(status));
        Copia(d, "xTotalBruto", "PED_TOTALBRUTO");
        Copia(d, "xDesconto", "PED_DESCONTO");
        Copia(d, "xAcrescimo", "PED_ACRESCIMO");
        Copia(d, "xTotalLiquido", "PED_TOTALLIQUIDO");
        Copia(d, "xTotalAdicionalPessoa", "PED_TOTAL_ADICIONAL_PESSOA");
        Copia(d, "xTotalAdicionalCardapio", "PED_TOTAL_ADICIONAL_CARDAPIO");
        Copia(d, "xTotalCustoProblemas", "PED_TOTAL_CUSTO_PROBLEMAS");
        // Other costs are already part of the extra-person total: counted once.
        PoeDinheiro(d, "xTotalBrutoTudo",
                    Valor(d, "PED_TOTALBRUTO") + Valor(d, "PED_TOTAL_ADICIONAL_PESSOA") + Valor(d, "PED_TOTAL_ADICIONAL_CARDAPIO"));
        TField* qtd = d.FindField(QStringLiteral("PED_QTD_PESSOAS"));
        // Worked out from price and quantity: 12 extra persons at 45.00 give 540.00. It can differ
        // from xTotalAdicionalPessoa, the total stored on the order, because that one also
        // includes the other costs. A missing quantity column counts as 0.
        PoeDinheiro(d, "xTotalAdicional", Valor(d, "PED_VALOR_PESSOA_AD") * (qtd ? qtd->AsInteger() : 0));
        Copia(d, "xTotalComissao", "PED_COMISSAO_VALOR");
        // Uses the date of the booking, not the order's own copy in PED_DATA_EVENTO. An order
        // whose booking no longer exists therefore has no date to work from here.
        Poe(d, "xDiaSemana", DiaSemana(d, "DATA_EVENTO"));
    };

    cdsConsulta_Buffet_Inf_Homenageados = AddDataSet(QStringLiteral("cdsConsulta_Buffet_Inf_Homenageados"));
    Calculado(*cdsConsulta_Buffet_Inf_Homenageados, "xIdade", I, 0, "Idade");
    // Takes the handler set in criaDataSets, so that step must have run before. Changing the
    // handler there changes the age column in both places.
    cdsConsulta_Buffet_Inf_Homenageados->OnCalcFields = cdsBuffet_Inf_Homenageados->OnCalcFields;
    Rotula(*cdsConsulta_Buffet_Inf_Homenageados, {{"NOME", "Aniversáriante"}, {"COMO_CHAMAR", "Gosta de ser Chamado"},
                                                  {"DTNASCIMENTO", "Dt.Nascimento"}, {"CELULAR", "Celular 1"}, {"FONE", "Telefone 1"},
                                                  {"EMAIL", "e-mail 1"}});

    cdsConsulta_Filhos_Cliente = AddDataSet(QStringLiteral("cdsConsulta_Filhos_Cliente"));

    cdsConsulta_Buffet_inf_Ped_Card_Adic = AddDataSet(QStringLiteral("cdsConsulta_Buffet_inf_Ped_Card_Adic"));
    Calculado(*cdsConsulta_Buffet_inf_Ped_Card_Adic, "xCortesia", C, 5, "Cortesia");
    // The same sharing as for the honourees: the statement must bring CORTESIA, which it does
    // through BIPCA.*.
    cdsConsulta_Buffet_inf_Ped_Card_Adic->OnCalcFields = cdsBuffet_Inf_Ped_Card_Adic->OnCalcFields;
    Rotula(*cdsConsulta_Buffet_inf_Ped_Card_Adic, {{"DESCRICAO", "Descrição"}, {"UNIDADE_MEDIDA", "Unid.Medida"},
                                                   {"QUANTIDADE", "", "0.0"}, {"VALOR", "", "R$ #,##0.00"}});

    cdsBuffet_inf_pac_Precos_select = AddDataSet(QStringLiteral("cdsBuffet_inf_pac_Precos_select"));
    // The line the price combos list: its amount in the program's money form ("R$ 6.850,00").
    Calculado(*cdsBuffet_inf_pac_Precos_select, "PACOTE", C, 125, "Pacote");
    // A row of 50 paying guests, 6850.00 and the period "Sexta" reads "Pagantes: 50 - Valor: R$
    // 6.850,00 Dia(s): Sexta". The fixed text takes 32 characters and the period up to 60, which
    // leaves 33 of the 125 for the number and the amount.
    cdsBuffet_inf_pac_Precos_select->OnCalcFields = [](TClientDataSet& d) {
        Poe(d, "PACOTE",
            QStringLiteral("Pagantes: ") + Texto(d, "PAGANTES") + QStringLiteral(" - Valor: R$ ") + FormatMoney(Valor(d, "VALOR"))
                + QStringLiteral(" Dia(s): ") + Texto(d, "DESCRICAO_PERIODO"));
    };

    cdsBuffet_Pac_Rel_Resumo = AddDataSet(QStringLiteral("cdsBuffet_Pac_Rel_Resumo"));
    Dinheiro(*cdsBuffet_Pac_Rel_Resumo, "xValor", "Valor", "R$ #,##0.00");
    cdsBuffet_Pac_Rel_Resumo->OnCalcFields = [](TClientDataSet& d) { Copia(d, "xValor", "VALOR"); };
}

void TDM_Eventos_Client::criaRelatorios()
{
    using namespace ev;
    cdsRel_Pedido_Buffet_inf_Resumo = AddDataSet(QStringLiteral("cdsRel_Pedido_Buffet_inf_Resumo"));
    // The summary gets no copied discount, increase and net columns; the three reports that follow
    // ask for them with true.
    CamposTotais(*cdsRel_Pedido_Buffet_inf_Resumo, false);
    cdsRel_Pedido_inf_Diario = AddDataSet(QStringLiteral("cdsRel_Pedido_inf_Diario"));
    CamposTotais(*cdsRel_Pedido_inf_Diario, true);
    cdsRel_Pedido_inf_Mensal = AddDataSet(QStringLiteral("cdsRel_Pedido_inf_Mensal"));
    CamposTotais(*cdsRel_Pedido_inf_Mensal, true);
    cdsRel_Pedido_inf_Cliente = AddDataSet(QStringLiteral("cdsRel_Pedido_inf_Cliente"));
    CamposTotais(*cdsRel_Pedido_inf_Cliente, true);
    for (TClientDataSet* ds : {cdsRel_Pedido_Buffet_inf_Resumo, cdsRel_Pedido_inf_Diario, cdsRel_Pedido_inf_Mensal, cdsRel_Pedido_inf_Cliente})
        Rotula(*ds, {{"MEDIA_COMISSAO", "", "0.00 %"}});
    cdsRel_Pedido_inf_CR_Resumo = AddDataSet(QStringLiteral("cdsRel_Pedido_inf_CR_Resumo"));
    CamposReceber(*cdsRel_Pedido_inf_CR_Resumo, true);
    cdsRel_Pedido_inf_CR_Vendedor_Resumo = AddDataSet(QStringLiteral("cdsRel_Pedido_inf_CR_Vendedor_Resumo"));
    CamposReceber(*cdsRel_Pedido_inf_CR_Vendedor_Resumo, true);
    cdsRel_Pedido_inf_CRP_Vendedor_Resumo = AddDataSet(QStringLiteral("cdsRel_Pedido_inf_CRP_Vendedor_Resumo"));
    // This report sums payment rows, which carry no balance, so its balance columns are not
    // created.
    CamposReceber(*cdsRel_Pedido_inf_CRP_Vendedor_Resumo, false);
}

bool TDM_Eventos_Client::MarcarReservasVencidas(int idEmpresa, const QDate& dtInicio, const QDate& dtFim)
{
    if (!DMClient) return false;
    // Only bookings still "R" change, so confirmed ones are untouched and a second run finds
    // nothing new. The deadline day itself still counts as valid: on 10 May a DATA_RESERVA of 9
    // May expires and one of 10 May does not. A booking without a deadline is never marked, since
    // comparing null is not true. The period limits the event date, not the deadline.
    return DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set STATUS = 'X' where ID_EMPRESA = ? and STATUS = 'R' "
                                            "and DATA >= ? and DATA <= ? and DATA_RESERVA < ?"),
                             {idEmpresa, dtInicio, dtFim, Clock::Today()}, QStringLiteral("Script"));
}

bool TDM_Eventos_Client::Selecionar_Consulta_Agendamento_Eventos(const QDate& dtInicio, const QDate& dtFim, const SqlFragment& sWhere,
                                                                 const QString& sOrdem)
{
    // The client block already ends in a comma, so the booking columns follow it directly. Both
    // limits of the period are included, and the caller's conditions come after the two dates in
    // the text as well as in the bound values.
    const QString sql = QStringLiteral("select ") + ev::BlocoCliente(QStringLiteral("ID"))
                        + QStringLiteral(
                              "EA.ID as ID_AGENDAMENTO, EA.DATA as DATA_EVENTO, EA.HORARIO_INICIO, EA.HORARIO_FIM, EA.DATA_ALT as DATA_ALT_EVENTO, "
                              "ETE.DESCRICAO as TIPODOEVENTO, ELS.DESCRICAO_LOCAL as LOCAL_SALAO_EVENTO, EA.ID_LOCAL_SALAO, EA.ID_TIPO_EVENTO, "
                              "EA.OBS as OBSAGENDA, EA.ID_VENDEDOR as ID_VEND_AGENDA, V.NOME as VENDEDORAGENDA, U.NOME as NOMEDOUSUARIO, "
                              "EA.DATA_RESERVA, EA.STATUS as STATUS_AGENDA, EA.FECHADO")
                        + ev::kJuncoesAgenda + QStringLiteral(" where EA.DATA >= ? and EA.DATA <= ? ");
    return seleciona(*cdsConsulta_Eventos_Agendamento, SqlFragment(sql, {dtInicio, dtFim}), sWhere, sOrdem,
                     QStringLiteral("Consulta Eventos Agendamento do Cliente"));
}

bool TDM_Eventos_Client::Selecionar_Consulta_Agendamento_Resumo(const QDate& dtInicio, const QDate& dtFim, const SqlFragment& sWhere,
                                                                const QString& sOrdem)
{
    // Uses the same joins as the detailed view but fewer columns. It shares its dataset with the
    // month and year variant below, so opening one replaces the other's rows.
    return seleciona(*cdsConsulta_Agendamento_Resumo,
                     SqlFragment(ev::kColunasResumoAgenda + ev::kJuncoesAgenda + QStringLiteral(" where EA.DATA >= ? and EA.DATA <= ? "),
                                 {dtInicio, dtFim}),
                     sWhere, sOrdem, QStringLiteral("Consulta Eventos Agendamento do Cliente - Resumido"));
}

bool TDM_Eventos_Client::Selecionar_Consulta_Agendamento_ResumoMesAno(int dtMes, int dtAno, const SqlFragment& sWhere,
                                                                      const QString& sOrdem)
{
    // Selects by month and year numbers instead of two dates, so the caller need not know how long
    // the month is. `dtMes` and `dtAno` are plain integers, bound in that order.
    return seleciona(*cdsConsulta_Agendamento_Resumo,
                     SqlFragment(ev::kColunasResumoAgenda + ev::kJuncoesAgenda
                                     + QStringLiteral(" where Extract(month from EA.DATA) = ? and Extract(year from EA.DATA) = ? "),
                                 {dtMes, dtAno}),
                     sWhere, sOrdem, QStringLiteral("Consulta Eventos Agendamento do Cliente - Resumido Mês Ano"), true);
}

bool TDM_Eventos_Client::Consulta_Buffet_Inf_Periodo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                     const SqlFragment& pSqlCompl, bool bUsarData)
{
    const QString titulo = QStringLiteral("Consulta Periodo Buffet Infantil Pedido");
    // Each row is an order with its client, booking, package, price row and theme. The order's
    // columns are renamed with PED_ because booking and order both have dates, times and a
    // salesperson; the handler and the labels set in criaVisoes go by these names.
    SqlFragment sql(QStringLiteral("select ") + ev::BlocoCliente(QStringLiteral("ID_CLIENTE"))
                    + QStringLiteral(
                          "EA.ID as ID_AGENDAMENTO, EA.DATA as DATA_EVENTO, EA.HORARIO_INICIO, EA.HORARIO_FIM, EA.DATA_ALT as DATA_ALT_EVENTO, "
                          "ETE.DESCRICAO as TIPODOEVENTO, ELS.DESCRICAO_LOCAL as LOCAL_SALAO_EVENTO, EA.ID_LOCAL_SALAO, EA.ID_TIPO_EVENTO, "
                          "EA.OBS as OBSAGENDA, EA.ID_VENDEDOR as ID_VEND_AGENDA, V.NOME as VENDEDORAGENDA, U.NOME as NOMEDOUSUARIO, "
                          "EA.DATA_RESERVA, EA.STATUS as STATUS_AGENDA, EA.FECHADO, "
                          "ET.DESCRICAO as TEMA_DA_FESTA, BP.NOME_PACOTE, BP.DESCRICAO_CORTESIA, BP.DESCRICAO_DURACAO, "
                          "BPP.DESCRICAO_PERIODO as DESCRICAO_PACOTE_PRECO, BPP.VALOR as VALOR_PACOTE_PRECOS, "
                          "BPP.PAGANTES as QTD_PAGANTES_PACOTE_PRECO, "
                          "BIP.DATA_EVENTO as PED_DATA_EVENTO, BIP.DATA as PED_DATA, BIP.HORARIO_INICIO as PED_HORAIO_I, "
                          "BIP.HORARIO_FIM as PED_HORAIO_F, BIP.STATUS_PEDIDO as PED_STATUS_PEDIDO, BIP.QTD_PESSOAS_ADICIONAL as PED_QTD_PESSOAS, "
                          "BIP.VALOR_PESSOA_ADICIONAL as PED_VALOR_PESSOA_AD, BIP.ID_BUFFET_INF_PACOTES as PED_ID_PACOTE, "
                          "BIP.TOTALBRUTO as PED_TOTALBRUTO, BIP.DESCONTO as PED_DESCONTO, BIP.TAXADESCONTO as PED_TAXADESCONTO, "
                          "BIP.ACRESCIMO as PED_ACRESCIMO, BIP.TAXAACRESCIMO as PED_TAXAACRESCIMO, BIP.TOTALLIQUIDO as PED_TOTALLIQUIDO, "
                          "BIP.COMISSAO as PED_COMISSAO, BIP.PACOTE_PRECO_FIXO as PED_PRECOFIXO, BIP.STATUS_PEDIDO, BIP.ID as PED_ID, "
                          "BIP.TOTAL_ADICIONAL_PESSOA as PED_TOTAL_ADICIONAL_PESSOA, BIP.TOTAL_ADICIONAL_CARDAPIO as PED_TOTAL_ADICIONAL_CARDAPIO, "
                          "BIP.TOTAL_CUSTO_PROBLEMAS as PED_TOTAL_CUSTO_PROBLEMAS, BIP.QTD_CONVIDADOS as PED_QTD_CONVIDADOS, "
                          "BIP.COMISSAO_VALOR as PED_COMISSAO_VALOR")
                    + ev::JuncoesPedido() + QStringLiteral(" where 1=1 "));
    // Without the date filter only the caller's conditions limit the result, so a search by order
    // number can ignore the period. `sCampoData` is then not even checked.
    if (bUsarData) {
        const QString coluna = SqlParametros::ColunaPermitida(sCampoData, ev::kColunasData, titulo);
        if (coluna.isEmpty()) {
            cdsConsulta_Buffet_Inf_Pedido->Close();
            return false;
        }
        // The column name becomes part of the text and comes from the allowed list, while the
        // dates are bound. This has to be added before `pSqlCompl`, so that the placeholders and
        // the values stay in the same order.
        sql = sql + SqlFragment(QStringLiteral(" and %1 between ? and ? ").arg(coluna), {pDtInicio, pDtFim});
    }
    // The ordering is fixed here and becomes part of the base. That is why the shared routine gets
    // an empty sort order, and why `pSqlCompl` may hold only conditions and no ordering of its
    // own.
    sql = sql + pSqlCompl + SqlFragment(" Order by bip.DATA_EVENTO,bip.ID");
    return seleciona(*cdsConsulta_Buffet_Inf_Pedido, sql, SqlFragment(), QString(), titulo, true, true);
}

bool TDM_Eventos_Client::SelecionaHomenageadosBuffet_Inf(const SqlFragment& sWhere, const QString& sOrdem)
{
    // The client's birth date is renamed DTNASCCLIENTE, so DTNASCIMENTO remains that of the
    // honouree and the age column is worked out from the right person. The phone and e-mail
    // columns of the client are renamed too.
    return seleciona(*cdsConsulta_Buffet_Inf_Homenageados,
                     " select EVH.*, C.NOME as NOMECLIENTE, C.CPF, C.DTNASCIMENTO as DTNASCCLIENTE, C.FONE1 as FONE1CLIENTE, "
                     "C.FONE2 as FONE2CLIENTE, C.CELULAR1 as CELULAR1CLIENTE, C.CELULAR2 as CELULAR2CLIENTE, C.EMAIL1 as EMAIL1CLIENTE, "
                     "C.EMAIL2 as EMAIL2CLIENTE from BUFFET_INF_PEDIDO BIP "
                     "inner join BUFFET_INF_HOMENAGEADOS EVH on EVH.ID_BUFFET_INF_PEDIDO = BIP.ID and EVH.ID_EMPRESA = BIP.ID_EMPRESA "
                     "inner join CLIENTE C on C.ID = BIP.ID_CLIENTE and C.ID_EMPRESA = BIP.ID_EMPRESA where 1=1 ",
                     sWhere, sOrdem, QStringLiteral("Seleciona Homenageados Buffet Infantil"));
}

bool TDM_Eventos_Client::SelecionaFilhosCliente(int idCliente, int idEmpresa)
{
    // Client and company are bound together, and the ID in the ordering keeps children of the same
    // name in a steady order.
    return seleciona(*cdsConsulta_Filhos_Cliente,
                     SqlFragment(QStringLiteral(" select ID, NOME, DTNASCFILHOS, SEXO from CLIENTEFILHOS "
                                                "where ID_CLIENTE = ? and ID_EMPRESA = ? order by NOME, ID "),
                                 {idCliente, idEmpresa}),
                     SqlFragment(), QString(), QStringLiteral("Seleciona Filhos do Cliente"), true);
}

bool TDM_Eventos_Client::Consulta_Buffet_Inf_Pedido_Card_Adicional(const SqlFragment& sWhere, const QString& sOrdem)
{
    // The statement takes only the description and the unit from the menu. VALOR and QUANTIDADE
    // come from the order's own row through BIPCA.*, so a later price change in the menu does not
    // alter what is listed here.
    return seleciona(*cdsConsulta_Buffet_inf_Ped_Card_Adic,
                     " select BIC.DESCRICAO, BIU.UNIDADE_MEDIDA, BIPCA.* from BUFFET_INF_PED_CARD_ADIC BIPCA "
                     "inner join BUFFET_INF_CARDAPIO BIC on BIC.ID = BIPCA.ID_CARDAPIO and BIC.ID_EMPRESA = BIPCA.ID_EMPRESA "
                     "inner join BUFFET_INF_UNIDADE BIU on BIU.ID = BIC.ID_UNIDADE where 1=1 ",
                     sWhere, sOrdem, QStringLiteral("Consulta  Buffet Infantil Pedido Cardapio Adicional"), true);
}

bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_Precos(const SqlFragment& sWhere, const QString& sOrdem)
{
    // Fills a dataset apart from the editable price rows, so a combo can be reloaded for one
    // package without disturbing cdsBuffet_inf_pac_Precos. VALOR, PAGANTES and DESCRICAO_PERIODO
    // are needed by the calculated PACOTE line.
    return seleciona(*cdsBuffet_inf_pac_Precos_select,
                     " select ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, VALOR, PAGANTES, DESCRICAO_PERIODO "
                     "from BUFFET_INF_PACOTES_PRECOS where 1=1 ",
                     sWhere, sOrdem, QStringLiteral("Seleciona Buffet Infantil Pacotes Preços"));
}

bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_Rel(const SqlFragment& sWhere, const QString& sOrdem)
{
    // In this statement BIP is the package table, not the order as in the other joins, so
    // conditions passed in must be written for packages. There is one row for each price of a
    // package: a package with three price rows appears three times, and one without prices does
    // not appear.
    return seleciona(*cdsBuffet_Pac_Rel_Resumo,
                     " select BIP.ID, BIP.ID_EMPRESA, BIP.NOME_PACOTE, BIP.DESCRICAO_CORTESIA, BIP.DESCRICAO_DURACAO, BIP.OBS, "
                     "BPP.PAGANTES, BPP.VALOR, BPP.DESCRICAO_PERIODO from BUFFET_INF_PACOTES BIP "
                     "inner join BUFFET_INF_PACOTES_PRECOS BPP on BPP.ID_EMPRESA = BIP.ID_EMPRESA and BPP.ID_BUFFET_INF_PACOTES = BIP.ID "
                     "where 1=1 ",
                     sWhere, sOrdem, QStringLiteral("Seleciona Eventos Pacotos Resumo Rel."));
}

// ---------------------------------------------------------------- period reports

bool TDM_Eventos_Client::relatorio(TClientDataSet& ds, const QString& selecao, const QString& juncoes, const QString& sCampoData,
                                   const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, const QString& cauda,
                                   const QString& titulo)
{
    // The next step puts the column into the text as it receives it, so the check is made here. An
    // unlisted name closes the report, so that no rows of an earlier period stay on view.
    const QString coluna = SqlParametros::ColunaPermitida(sCampoData, ev::kColunasData, titulo);
    if (coluna.isEmpty()) {
        ds.Close();
        return false;
    }
    return abreRelatorio(ds, selecao, juncoes, coluna, pDtInicio, pDtFim, pSqlCompl, cauda, titulo);
}

// Joins the parts in a fixed order: selected columns, joins, period, the caller's conditions, then
// `cauda` with grouping and ordering. `pSqlCompl` lands before the group by, so it may hold only
// conditions starting with " and ". Its values follow the two dates, as its placeholders do.
// `coluna` must already be one the caller chose or checked.
bool TDM_Eventos_Client::abreRelatorio(TClientDataSet& ds, const QString& selecao, const QString& juncoes, const QString& coluna,
                                       const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, const QString& cauda,
                                       const QString& titulo)
{
    const SqlFragment sql = SqlFragment(QStringLiteral("select ") + selecao + juncoes
                                            + QStringLiteral(" where %1 between ? and ? ").arg(coluna),
                                        {pDtInicio, pDtFim})
                            + pSqlCompl + SqlFragment(cauda);
    // The scratch dataset is recognised by its address and opened with AbreRascunho instead of the
    // shared routine. It stays open on return, because the caller reads the rows from it. A
    // statement the database refused is shown in the same way as for the other reports.
    if (&ds == sds_Con_2Camadas) {
        const bool achou = AbreRascunho(ds, sql, titulo);
        if (!ds.Active()) ShowMessage(sql.sql);
        return achou;
    }
    return seleciona(ds, sql, SqlFragment(), QString(), titulo, true, true);
}

// The unnamed last parameter has no effect here or in the reports below: the period always
// applies.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_Resumo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                             const SqlFragment& pSqlCompl, bool)
{
    // There is no group by, so the statement gives exactly one row even if the period holds no
    // orders. The sums are then null and the counts 0, the case in which CamposTotais leaves the
    // percentages blank.
    return relatorio(*cdsRel_Pedido_Buffet_inf_Resumo, ev::kAbertoFechado + ev::kTotaisPedido, ev::JuncoesPedido(), sCampoData,
                     pDtInicio, pDtFim, pSqlCompl, QString(), QStringLiteral("Relatório Resumo - Periodo Buffet Infantil Pedido"));
}

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_Diario(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                             const SqlFragment& pSqlCompl, bool)
{
    // Checked here and not in `relatorio`, because the column is needed for the ordering as well,
    // before that text is built.
    const QString coluna = SqlParametros::ColunaPermitida(sCampoData, ev::kColunasData,
                                                          QStringLiteral("Relatório Resumo Diario- Periodo Buffet Infantil Pedido"));
    if (coluna.isEmpty()) {
        cdsRel_Pedido_inf_Diario->Close();
        return false;
    }
    // Grouped by both dates, whichever one is filtered: two orders for an event day of 10 May,
    // taken on 1 and 2 March, give two rows. The chosen column decides only the period and the
    // ordering.
    return abreRelatorio(*cdsRel_Pedido_inf_Diario, QStringLiteral("BIP.DATA_EVENTO, BIP.DATA, ") + ev::kTotaisPedido,
                     ev::JuncoesPedido(), coluna, pDtInicio, pDtFim, pSqlCompl,
                     QStringLiteral(" group by BIP.DATA_EVENTO, BIP.DATA order by %1").arg(coluna),
                     QStringLiteral("Relatório Resumo Diario- Periodo Buffet Infantil Pedido"));
}

// Months are those of the event date even if the period filters by the order date, so a period of
// one month can list several. The numbers in the group by and the order by are positions in the
// select: 1 is MES and 2 is ANO. A column put before them would change the grouping.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_Mensal(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                             const SqlFragment& pSqlCompl, bool)
{
    // By year, then month: a period over two years lists the first year's months first.
    return relatorio(*cdsRel_Pedido_inf_Mensal,
                     QStringLiteral("cast(extract(month from BIP.DATA_EVENTO) as smallint) as MES, "
                                    "cast(extract(year from BIP.DATA_EVENTO) as smallint) as ANO, ")
                         + ev::kAbertoFechado + ev::kTotaisPedido,
                     ev::JuncoesPedido(), sCampoData, pDtInicio, pDtFim, pSqlCompl, QStringLiteral(" group by 2, 1 order by 2, 1"),
                     QStringLiteral("Relatório Resumo Mensal- Periodo Buffet Infantil Pedido"));
}

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_Cliente(const QString& sCampoNome, const QString& sCampoData,
                                                              const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                                              bool)
{
    const QString titulo = QStringLiteral("Relatório Resumo Cliente/Vendedor - Periodo Buffet Infantil Pedido");
    // Two names are checked in this report, the one to group by here and the date column later in
    // `relatorio`. Either refusal closes the dataset and returns false.
    const QString nome = SqlParametros::ColunaPermitida(sCampoNome, ev::kColunasNome, titulo);
    if (nome.isEmpty()) {
        cdsRel_Pedido_inf_Cliente->Close();
        return false;
    }
    // One row per client (or salesperson): by its id as well, so that two of one name stay apart.
    const QString id = nome.startsWith(QLatin1String("C."), Qt::CaseInsensitive) ? QStringLiteral("C.ID") : QStringLiteral("V.ID");
    // Two clients of one name with IDs 7 and 12 give two rows. Grouping by salesperson puts the
    // orders whose salesperson is gone into one row with an empty name, since both V.NOME and V.ID
    // are null for them.
    return relatorio(*cdsRel_Pedido_inf_Cliente, nome + QStringLiteral(", ") + ev::kTotaisPedido, ev::JuncoesPedido(), sCampoData,
                     pDtInicio, pDtFim, pSqlCompl, QStringLiteral(" group by %1, %2 order by %1, %2").arg(nome, id), titulo);
}

namespace {
namespace ev {

// The receivables' parts and what is still owed on them (collection fees included).
const QString kSomasReceber = QStringLiteral(
    "sum(LAR.VALOR) as VALOR_DOCUMENTO, sum(LAR.TOTAL_PAGO) as TOTAL_PAGO, sum(LAR.TOTAL_MULTA) as TOTAL_MULTA, "
    "sum(LAR.TOTAL_JUROS) as TOTAL_JUROS, sum(LAR.TOTAL_DESCONTO) as TOTAL_DESCONTOS, sum(LAR.TOTAL_OUTROS) as TOTAL_OUTROS, "
    "sum(") + TDMClient2::SqlSaldoReceber(QStringLiteral("LAR")) + QStringLiteral(") as SALDO_RECEBER");
// Uses the same aliases as the sums over receivables, so CamposReceber can serve both. The amounts
// are those of the payment rows, and no paid total or balance is given, so it goes with a dataset
// set up without the balance columns.
const QString kSomasPagamentos = QStringLiteral(
    "sum(LARP.VALOR) as VALOR_DOCUMENTO, sum(LARP.VALOR_MULTA) as TOTAL_MULTA, sum(LARP.VALOR_JUROS) as TOTAL_JUROS, "
    "sum(LARP.VALOR_DESCONTO) as TOTAL_DESCONTOS, sum(LARP.VALOR_OUTROS) as TOTAL_OUTROS");
// Needs LAR joined before it, so it is appended after kReceberDoPedido or kReceberSemPedido.
const QString kTipoDocumento = QStringLiteral(" inner join TIPODOCUMENTO TD on TD.ID = LAR.ID_TIPO_DOCUMENTO");
// Gives one row for each payment: a receivable paid in two parts appears twice. Sums over LAR
// columns would count it twice, so this join goes only with sums taken from LARP.
const QString kPagamentos = QStringLiteral(
    " inner join LANCAMENTO_A_RECEBER_PG LARP on LARP.ID_EMPRESA = LAR.ID_EMPRESA and LARP.ID_LANCAMENTO_A_RECEBER = LAR.ID"
    " inner join TIPOPAGAMENTO TP on TP.ID = LARP.ID_TIPO_PAGAMENTO");

}  // namespace ev
}  // namespace

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CR_Resumo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                                const SqlFragment& pSqlCompl, bool)
{
    // Each order is repeated for each of its receivables, so only receivable amounts may be summed
    // here; an order of 3000.00 in three instalments would otherwise count as 9000.00. The period
    // applies to the order's dates, not to the due dates.
    return relatorio(*cdsRel_Pedido_inf_CR_Resumo, QStringLiteral("TD.DESCRICAO as TIDO_DOCUMENTO, ") + ev::kSomasReceber,
                     ev::JuncoesPedido() + ev::kReceberDoPedido + ev::kTipoDocumento, sCampoData, pDtInicio, pDtFim, pSqlCompl,
                     QStringLiteral(" group by TD.DESCRICAO"),
                     QStringLiteral("Relatório Contas a Receber Resumo - Periodo Buffet Infantil Pedido"));
}

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CR_Vendedor_Resumo(const QString& sCampoData, const QDate& pDtInicio,
                                                                         const QDate& pDtFim, const SqlFragment& pSqlCompl, bool)
{
    // The salesperson is the order's, not the receivable's, since V is joined on BIP.ID_VENDEDOR.
    return relatorio(*cdsRel_Pedido_inf_CR_Vendedor_Resumo,
                     QStringLiteral("V.NOME as NOME_VENDEDOR, TD.DESCRICAO as TIDO_DOCUMENTO, ") + ev::kSomasReceber,
                     ev::JuncoesPedido() + ev::kReceberDoPedido + ev::kTipoDocumento, sCampoData, pDtInicio, pDtFim, pSqlCompl,
                     QStringLiteral(" group by V.NOME, TD.DESCRICAO"),
                     QStringLiteral("Relatório Contas a Receber Resumo Comissão - Periodo Buffet Infantil Pedido"));
}

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CRP_Resumo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                                 const SqlFragment& pSqlCompl, bool)
{
    // The rows go to the shared scratch dataset, so the caller must read them before another
    // method uses it: SelecionaHomenageadosBuffet_Inf_MaxID and CidadeEmpresa both reopen and
    // close it.
    return relatorio(*sds_Con_2Camadas, QStringLiteral("TP.DESCRICAO as TIDO_PAGTO, ") + ev::kSomasPagamentos,
                     ev::JuncoesPedido() + ev::kReceberDoPedido + ev::kPagamentos, sCampoData, pDtInicio, pDtFim, pSqlCompl,
                     QStringLiteral(" group by TP.DESCRICAO"),
                     QStringLiteral("Relatório Contas a Receber Pago Resumo Comissão Auxiliar - Periodo Buffet Infantil Pedido"));
}

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CRP_Vendedor_Resumo(const QString& sCampoData, const QDate& pDtInicio,
                                                                          const QDate& pDtFim, const SqlFragment& pSqlCompl, bool)
{
    // Unlike the report by payment type alone, this one has its own dataset, whose rows stay until
    // it is opened again. The period still selects orders by their date, so a payment made after
    // the period is included when its order falls inside it.
    return relatorio(*cdsRel_Pedido_inf_CRP_Vendedor_Resumo,
                     QStringLiteral("V.NOME as NOME_VENDEDOR, TP.DESCRICAO as TIDO_PAGTO, ") + ev::kSomasPagamentos,
                     ev::JuncoesPedido() + ev::kReceberDoPedido + ev::kPagamentos, sCampoData, pDtInicio, pDtFim, pSqlCompl,
                     QStringLiteral(" group by V.NOME, TP.DESCRICAO"),
                     QStringLiteral("Relatório Contas a Receber Pago Resumo Comissão - Periodo Buffet Infantil Pedido"));
}

namespace {
namespace ev {

// Every receivable of the company's clients with its payments, no order involved; the period
// applies to the payment date (the caller's date column names an order's, which these rows
// have none of, and is only checked against the list).
const QString kReceberSemPedido = QStringLiteral(
    " from LANCAMENTO_A_RECEBER LAR"
    " inner join CLIENTE C on C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA"
    " left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO"
    " left join CLIENTETIPO CT on CT.ID = C.ID_CLIENTETIPO"
    " left join VENDEDOR V on V.ID = LAR.ID_VENDEDOR and V.ID_EMPRESA = LAR.ID_EMPRESA"
    " inner join LANCAMENTO_A_RECEBER_PG LARP on LARP.ID_EMPRESA = LAR.ID_EMPRESA and LARP.ID_LANCAMENTO_A_RECEBER = LAR.ID");
// The rows are payments, so the document value and the paid total are the same sum. No
// SALDO_RECEBER is given: in the report by document type the balance shows as a default amount and
// the total due equals what was paid.
const QString kSomasSemPedido = QStringLiteral(
    "sum(LARP.VALOR) as VALOR_DOCUMENTO, sum(LARP.VALOR) as TOTAL_PAGO, sum(LARP.VALOR_MULTA) as TOTAL_MULTA, "
    "sum(LARP.VALOR_JUROS) as TOTAL_JUROS, sum(LARP.VALOR_DESCONTO) as TOTAL_DESCONTOS, sum(LARP.VALOR_OUTROS) as TOTAL_OUTROS");

}  // namespace ev
}  // namespace

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CR_Resumo_SemVinculoPedido(const QString& sCampoData, const QDate& pDtInicio,
                                                                                 const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                                                                 bool)
{
    const QString titulo = QStringLiteral("Relatório Vendas vs Contas Recebidas Resumo - Periodo Buffet Infantil Pedido");
    if (SqlParametros::ColunaPermitida(sCampoData, ev::kColunasData, titulo).isEmpty()) {
        // Closes the dataset itself, because `relatorio`, which does this for the other reports,
        // is not used here.
        cdsRel_Pedido_inf_CR_Resumo->Close();
        return false;
    }
    // Calls abreRelatorio directly, since LARP.DT_PAGAMENTO is not in the list `relatorio`
    // accepts. The dataset is the one used by the report of the orders' own receivables, so each
    // of the two replaces the other's rows.
    return abreRelatorio(*cdsRel_Pedido_inf_CR_Resumo, QStringLiteral("TD.DESCRICAO as TIDO_DOCUMENTO, ") + ev::kSomasSemPedido,
                     ev::kReceberSemPedido + ev::kTipoDocumento, QStringLiteral("LARP.DT_PAGAMENTO"), pDtInicio, pDtFim, pSqlCompl,
                     QStringLiteral(" group by TD.DESCRICAO"), titulo);
}

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CRP_Resumo_SemVinculoPedido(const QString& sCampoData, const QDate& pDtInicio,
                                                                                  const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                                                                  bool)
{
    const QString titulo = QStringLiteral("Relatório Vendas vs Contas Recebida Tipo Pago Pagto. Resumo B.Infantil Pedido");
    if (SqlParametros::ColunaPermitida(sCampoData, ev::kColunasData, titulo).isEmpty()) {
        sds_Con_2Camadas->Close();
        return false;
    }
    // Adds only the payment type join. kPagamentos would join the payments a second time under the
    // same alias LARP, which kReceberSemPedido already brings. The result again goes to the shared
    // scratch dataset and has to be read at once.
    return abreRelatorio(*sds_Con_2Camadas, QStringLiteral("TP.DESCRICAO as TIDO_PAGTO, ") + ev::kSomasSemPedido,
                     ev::kReceberSemPedido + QStringLiteral(" inner join TIPOPAGAMENTO TP on TP.ID = LARP.ID_TIPO_PAGAMENTO"),
                     QStringLiteral("LARP.DT_PAGAMENTO"), pDtInicio, pDtFim, pSqlCompl, QStringLiteral(" group by TP.DESCRICAO"), titulo);
}

// ---------------------------------------------------------------- older event sales

// ---------------------------------------------------------------- the module's instances

namespace {

// Owns both modules. Members are destroyed in reverse order of declaration, so the client, which
// keeps a pointer to the server module, goes before it. `base` is a QPointer and turns null by
// itself when the main server module is destroyed, which is how EventosClient notices that these
// modules are outdated.
struct Modulos {
    QPointer<TDMServer> base;
    std::unique_ptr<TDM_Eventos_Server> server;
    std::unique_ptr<TDM_Eventos_Client> client;
};

Modulos& modulos()
{
    // Created on first use, so the functions below need no set-up call.
    static Modulos m;
    return m;
}

}  // namespace

void CreateEventosServerModule(TDMServer* server)
{
    // Whatever was built for an earlier server is released first, the client included. After this
    // call there is no client module until CreateEventosClientModule or EventosClient makes one.
    FreeEventosDataModules();
    Modulos& m = modulos();
    m.base = server;
    m.server = std::make_unique<TDM_Eventos_Server>(server);
    DM_Eventos_Server = m.server.get();
}

void CreateEventosClientModule()
{
    Modulos& m = modulos();
    // The old client is destroyed before the new one is built, so the two never exist side by
    // side. Pointers to its datasets kept by a caller end here.
    m.client.reset();
    DM_Eventos_Client = nullptr;
    // Without a server module nothing is created and DM_Eventos_Client stays null, so a caller of
    // this function has to test that pointer.
    if (!m.server) return;
    m.client = std::make_unique<TDM_Eventos_Client>(m.server.get());
    DM_Eventos_Client = m.client.get();
}

void FreeEventosDataModules()
{
    Modulos& m = modulos();
    // The global pointers are cleared before the objects go, so code that runs during destruction
    // finds null and not a module half torn down. The client is released before the server it
    // points to.
    DM_Eventos_Client = nullptr;
    DM_Eventos_Server = nullptr;
    m.client.reset();
    m.server.reset();
    m.base = nullptr;
}

TDM_Eventos_Client& EventosClient()
{
    Modulos& m = modulos();
    // Raised before anything is created, since both modules depend on the main server module.
    if (!DMServer) throw EKorva(QStringLiteral("Módulo de dados do servidor não criado"));
    // Rebuilds when there is no module yet, when its main server was destroyed, or when DMServer
    // now points to another one. Creating the server module also drops the client, so the next
    // line makes a fresh one. A reference returned earlier is then no longer valid, and callers
    // should ask again instead of keeping it.
    if (!m.server || m.base.isNull() || m.base.data() != DMServer) CreateEventosServerModule(DMServer);
    if (!m.client) CreateEventosClientModule();
    return *m.client;
}
