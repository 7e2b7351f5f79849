// The client data modules' routines of receivables and payables: the datasets with
// their calculated and lookup fields, the running totals of an instalment, the sums,
// and the deletions that write the audit log. The selections are in
// uDMClient_Lancamentos_Receber.cpp and uDMClient_Lancamentos_Pagar.cpp.
#include "data/ExclusaoAuditada.h"
#include "data/finance/LancamentosComum.h"

#include <QHash>
#include <memory>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <map>
#include <set>
#include <utility>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetProvider.h"
#include "platform/Exceptions.h"

namespace lc = lancamentos_comum;

// ====================================================================== shared pieces

namespace lancamentos_comum {

// Makes a shared scratch dataset ready for another table. The old columns have to go, or the next
// "select *" would meet the fields of whatever the dataset showed before, and a filter left on
// could hide rows from the deletion that reads them. Whatever the dataset held is lost. The same
// reference comes back, so the call can stand in an initialiser.
TClientDataSet& Rascunho(TClientDataSet& ds)
{
    ds.Close();
    ds.SetFiltered(false);
    ds.ClearFields();
    return ds;
}

// Turns a date column chosen by the caller into text fit for a statement. A column name cannot be
// bound as a parameter, so it must pass the list in `permitidas`. With tabela LANCAMENTO_A_PAGAR,
// both "DT_VENCIMENTO" and "lancamento_a_pagar.DT_VENCIMENTO" are checked as "DT_VENCIMENTO", and
// an accepted name comes back with the table in front. An empty result means the name was not
// accepted, and the caller must not build SQL with it.
QString ColunaDataPermitida(const QString& sCampoData, const QString& tabela, const QStringList& permitidas,
                            const QString& rotina)
{
    QString nome = sCampoData.trimmed();
    const QString prefixo = tabela + QLatin1Char('.');
    // The prefix is taken off before the check because the permitted names carry no table. Its
    // size includes the dot.
    if (nome.startsWith(prefixo, Qt::CaseInsensitive)) nome = nome.mid(prefixo.size());
    const QString coluna = SqlParametros::ColunaPermitida(nome, permitidas, rotina);
    return coluna.isEmpty() ? QString() : prefixo + coluna;
}

// The same check for the customer's name column, with NOME and RAZAO as the two choices. The 8
// characters cut off are the seven letters of CLIENTE and the dot. Empty when the name is not
// accepted.
QString ColunaNomeCliente(const QString& sCampoNome, const QString& rotina)
{
    QString nome = sCampoNome.trimmed();
    if (nome.startsWith(QLatin1String("CLIENTE."), Qt::CaseInsensitive)) nome = nome.mid(8);
    const QString coluna = SqlParametros::ColunaPermitida(nome, {QStringLiteral("NOME"), QStringLiteral("RAZAO")}, rotina);
    return coluna.isEmpty() ? QString() : QStringLiteral("CLIENTE.") + coluna;
}

namespace {
// The database's own message says most about a failed statement. The general text of QSqlError
// stands in when the driver left the first one blank.
QString textoErroLanc(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}
}  // namespace

// Runs a select and puts the values of its first row in `linha`, in column order; further rows are
// not read. True with an empty `linha` means that the statement ran and found nothing, so callers
// must test the size before indexing. False means that the error has already been shown.
bool ConsultaLinha(TDMClientBase& modulo, const QString& sql, const QVariantList& values, const QString& rotulo,
                   QVariantList& linha)
{
    linha.clear();
    HourglassCursor cursor;
    QSqlDatabase db = modulo.Server()->Conexao();
    QSqlQuery proprio(db);
    proprio.setForwardOnly(true);
    // With this policy Qt hands over numeric columns as text where the driver supports it, so a
    // sum of money does not pass through a double. DinheiroDe reads that text.
    proprio.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Inside a transaction the statement is prepared once for it.
    QSqlQuery* preparada = TTransacao::Preparada(db, sql);
    QSqlQuery& q = preparada ? *preparada : proprio;
    // A statement held by the transaction is already prepared; the local query is prepared here
    // only when there is none.
    bool ok = preparada || q.prepare(sql);
    if (ok) {
        // Binding is by position from 0, so `values` must follow the order of the question marks
        // in the text.
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, TDataSetProvider::ToDatabase(values[i], TFieldType::ftUnknown));
        ok = q.exec();
    }
    if (!ok) {
        cursor.restore();
        TDMClientBase::MostraErroSQL(rotulo, textoErroLanc(q.lastError()));
        return false;
    }
    if (q.next()) {
        // The driver reads the columns' layout from the catalogue for every record(): once
        // per statement text.
        static thread_local QHash<QString, int> colunas;
        // The cache is per thread, so it needs no mutex. The statement's text is the key and the
        // number of columns is what it holds.
        auto c = colunas.constFind(sql);
        const int n = c != colunas.constEnd() ? *c : *colunas.insert(sql, q.record().count());
        for (int i = 0; i < n; ++i) linha << q.value(i);
    }
    // `q` may be the statement the transaction keeps for reuse. Closing its result here leaves it
    // ready for the next execution and does not hold a cursor open.
    q.finish();
    return true;
}

// The rows each running transaction has locked (by its number, table and ID): locked once,
// they stay locked until it ends, and another lock of theirs asks the database for nothing.
namespace bloqueios_lancamento {
// Guards the map below. tomados() takes no lock itself, so its callers must hold this mutex for as
// long as they use the map or an iterator into it.
QMutex mutex;
// Allocated once and not deleted, so the map still exists if a transaction ends while the
// program's static objects are being destroyed.
std::map<quint64, std::set<std::pair<QString, int>>>& tomados()
{
    static auto* m = new std::map<quint64, std::set<std::pair<QString, int>>>;
    return *m;
}
// True when this transaction has already registered the row, which lets BloqueiaLinha skip the
// statement.
bool tomado(quint64 serie, const QString& tabela, int id)
{
    QMutexLocker l(&mutex);
    auto it = tomados().find(serie);
    return it != tomados().end() && it->second.count({tabela, id}) > 0;
}
// Remembers a locked row. The first row of a transaction also creates its entry and registers the
// callback that removes it, so a transaction locking ten rows registers one callback.
void registra(QSqlDatabase& db, quint64 serie, const QString& tabela, int id)
{
    bool primeiro = false;
    {
        // This inner block frees the mutex before AoTerminar is called. The callback takes the
        // same mutex, and a QMutex is not recursive, so calling out with it held could deadlock.
        QMutexLocker l(&mutex);
        auto [it, novo] = tomados().try_emplace(serie);
        primeiro = novo;
        it->second.insert({tabela, id});
    }
    // Forgotten when the transaction ends, committed or rolled back.
    if (primeiro && !TTransacao::AoTerminar(db, [serie] {
            QMutexLocker l(&mutex);
            tomados().erase(serie);
        })) {
        // Without a callback nothing would remove the entry later, so it is dropped now. The cost
        // is that the next lock of the same row goes to the database again.
        QMutexLocker l(&mutex);
        tomados().erase(serie);
    }
}
}  // namespace bloqueios_lancamento

// Locks the row with a select "with lock" and shows the error if that fails. An ID that matches no
// row also gives true, because an empty result is not an error. The condition is the ID alone, so
// instalments of other companies with the same number are locked along with it.
bool BloqueiaLinha(TDMClientBase& modulo, const QString& tabela, int id, const QString& rotulo)
{
    HourglassCursor cursor;
    QSqlDatabase db = modulo.Server()->Conexao();
    const quint64 serie = TTransacao::Serie(db);
    // A serie of 0 is handled as no running transaction: nothing is looked up, no shared statement
    // is asked for and nothing is remembered afterwards.
    if (serie != 0 && bloqueios_lancamento::tomado(serie, tabela, id)) return true;
    const QString sql = QStringLiteral("select ID from %1 where ID = ? with lock").arg(tabela);
    QSqlQuery proprio(db);
    proprio.setForwardOnly(true);
    QSqlQuery* preparada = serie != 0 ? TTransacao::Preparada(db, sql) : nullptr;
    QSqlQuery& q = preparada ? *preparada : proprio;
    bool ok = preparada || q.prepare(sql);
    if (ok) {
        q.bindValue(0, id);
        ok = q.exec();
    }
    // The lock is taken as each row is fetched: read them all.
    while (ok && q.next()) {}
    // next() returns false both at the end of the rows and when a fetch fails, for example because
    // the row could not be locked. The last error tells the two apart.
    if (ok && q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) ok = false;
    if (!ok) {
        cursor.restore();
        TDMClientBase::MostraErroSQL(rotulo, textoErroLanc(q.lastError()));
    }
    // Registered after success only. A refused lock must be asked for again, not taken as held.
    if (ok && serie != 0) bloqueios_lancamento::registra(db, serie, tabela, id);
    q.finish();
    return ok;
}

// Closes an open list so that its next use reads it again. A name with no dataset, or a list
// already closed, is left alone.
void RenovaLista(TDMClientBase& modulo, const QString& nome)
{
    TClientDataSet* l = modulo.DataSet(nome);
    if (!l || !l->Active()) return;
    // Read in the transaction still running: what it read is what it would read again.
    const quint64 serie = TTransacao::Serie(modulo.Server()->Conexao());
    // A list stamped 7 stays open while transaction 7 runs. Under transaction 8, or outside a
    // transaction (0), it is closed. A list without the stamp reads as 0 and is closed too, since
    // 0 is excluded by the first test.
    if (serie != 0 && l->property(kSerieLeitura).toULongLong() == serie) return;
    l->Close();
}

// A column the selection did not bring counts as zero. That is what lets one sum, such as
// TotalAPagar, serve datasets with different columns.
Money Valor(TClientDataSet& ds, const QString& campo)
{
    TField* f = ds.FindField(campo);
    return f ? f->AsMoney() : Money();
}

// Instalment 3 of 12 gives "3/12". A missing column leaves its side blank and the bar stays.
QString ParcelaDe(TClientDataSet& ds)
{
    TField* p = ds.FindField(QStringLiteral("PARCELA"));
    TField* de = ds.FindField(QStringLiteral("PARCELA_DE"));
    return (p ? p->AsString() : QString()) + QLatin1Char('/') + (de ? de->AsString() : QString());
}

// Writes a calculated field if the dataset has it. A name the dataset does not know is skipped
// silently, so a misspelt name shows up as a blank column and not as an error.
void Calcula(TClientDataSet& ds, const QString& campo, const QVariant& valor)
{
    if (TField* f = ds.FindField(campo)) f->SetValue(valor);
}

// Wraps the amount as a Money variant, the type DinheiroDe recognises and returns without any
// conversion through text.
QVariant Dinheiro(Money m) { return QVariant::fromValue(m); }

// The letter is compared in upper case after trimming. An unknown or empty one gives an empty
// text, so the column stays blank.
QString TipoLancamentoReceber(const QString& letra)
{
    const QString l = letra.trimmed();
    if (l == QLatin1String("C")) return QStringLiteral("Cupom");
    if (l == QLatin1String("O")) return QStringLiteral("O.S.");
    if (l == QLatin1String("M")) return QStringLiteral("Manual");
    if (l == QLatin1String("L")) return QStringLiteral("Loteamento");
    if (l == QLatin1String("P")) return QStringLiteral("Pedido");
    return QString();
}

// Reads an amount from whatever a query returned. Null gives zero, which covers an SQL sum over no
// rows. Text is tried before the double because decimal text keeps the cents exact; the double is
// the last resort for text that Money cannot parse.
Money DinheiroDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return Money();
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    bool ok = false;
    const Money m = Money::fromSqlText(v.toString(), &ok);
    return ok ? m : Money::fromDouble(v.toDouble());
}

// 30 December 1899 is day zero of Delphi's date type, so it is treated like an invalid date: no
// payment yet. The result is then a null that still has the type of a date, and the column is
// written as NULL.
QVariant DataPagamento(const QDate& d)
{
    if (!d.isValid() || d == QDate(1899, 12, 30)) return QVariant(QMetaType::fromType<QDate>());
    return d;
}

}  // namespace lancamentos_comum

// ====================================================================== lookups

// The lookup fields read the registration datasets of the main module when they are
// open (as the forms and the start-up lookups leave them), else a small list of their
// own, read again by every selection of the dataset that shows them.
namespace lancamentos_lookup {

// Names the two places a lookup can read from. The statement must select both the key columns and
// the result column that Procura is asked for, or the module's own list cannot answer.
struct Fonte {
    const char* compartilhado;  // dataset of the main module
    const char* proprio;        // this module's own list
    const char* sql;
};
const Fonte kTipoDocumento = {"cdsTipoDocumento", "cdsLancLookTipoDocumento", "select ID, DESCRICAO from TIPODOCUMENTO"};
// ID_EMPRESA is selected because a salesperson is looked up by the pair ID;ID_EMPRESA. The other
// lists are searched by ID alone.
const Fonte kVendedor = {"cdsVendedor", "cdsLancLookVendedor", "select ID, ID_EMPRESA, NOME from VENDEDOR"};
const Fonte kTipoPagamento = {"cdsTipoPagamento", "cdsLancLookTipoPagamento", "select ID, DESCRICAO from TIPOPAGAMENTO"};
const Fonte kPlanoConta = {"cdsPlanoConta", "cdsLancLookPlanoConta", "select ID, DESCRICAO from PLANO_CONTA"};

// Finds an open dataset holding all of `campos`. The module's own list is created at its first use
// and stays open afterwards, so calculating a hundred rows costs one read of the table and not a
// hundred. Null when that list cannot be opened.
TClientDataSet* fonteAberta(TDMClientBase& modulo, const Fonte& f, const QStringList& campos)
{
    if (DMClient) {
        // Being open is not enough. A form may have opened the shared dataset with fewer columns,
        // so each one wanted is checked before it is used.
        if (TClientDataSet* c = DMClient->DataSet(QString::fromLatin1(f.compartilhado)); c && c->Active()) {
            bool tem = true;
            for (const QString& n : campos) tem = tem && c->FindField(n);
            if (tem) return c;
        }
    }
    TClientDataSet* p = modulo.DataSet(QString::fromLatin1(f.proprio));
    if (!p) p = modulo.AddDataSet(QString::fromLatin1(f.proprio), QString::fromLatin1(f.sql));
    if (!p->Active()) {
        try {
            p->SetCommandText(QString::fromLatin1(f.sql));
            p->Open();
            // The stamp RenovaLista compares: it tells in which transaction the list was read.
            p->setProperty(lc::kSerieLeitura, TTransacao::Serie(modulo.Server()->Conexao()));
        } catch (const std::exception&) {
            return nullptr;  // the lookup shows nothing; the selection itself goes on
        }
    }
    return p;
}

// Reads the list again at the next lookup.
void Renova(TDMClientBase& modulo, const Fonte& f)
{
    if (TClientDataSet* p = modulo.DataSet(QString::fromLatin1(f.proprio))) p->Close();
}

// Looks up one value by one or more keys. `chaves` is separated by semicolons and `valores` must
// follow the same order: "ID;ID_EMPRESA" with {5, 1} and NOME asks for salesperson 5 of company 1.
// For this the source must have ID, ID_EMPRESA and NOME.
QVariant Procura(TDMClientBase& modulo, const Fonte& f, const QString& chaves, const QVariantList& valores,
                 const QString& resultado)
{
    // A row without its code has nothing to look up. Leaving here also avoids opening a list for
    // it.
    for (const QVariant& v : valores)
        if (!v.isValid() || v.isNull()) return QVariant();
    QStringList campos = chaves.split(QLatin1Char(';'));
    campos << resultado;
    TClientDataSet* ds = fonteAberta(modulo, f, campos);
    return ds ? ds->Lookup(chaves, valores, resultado) : QVariant();
}

// A missing column gives an invalid value, which Procura takes as an empty key and answers with an
// empty result.
QVariant ValorDe(TClientDataSet& ds, const QString& campo)
{
    TField* f = ds.FindField(campo);
    return f ? f->Value() : QVariant();
}

}  // namespace lancamentos_lookup

namespace lk = lancamentos_lookup;

// ====================================================================== datasets

namespace lancamentos_datasets {

// Adds a calculated money column with two decimals. It shares its name with lc::Dinheiro, which
// wraps a value: this one declares the field, that one makes what a handler writes into it.
void Dinheiro(TClientDataSet* ds, const QString& nome)
{
    TField& f = ds->AddCalcField(nome, TFieldType::ftBCD);
    f.Def().precision = 2;
    f.SetDisplayFormat(QStringLiteral("#,##0.00"));
}

// A dataset whose rows can be inserted: its key ID is the first field, as the
// new-record handler expects.
TClientDataSet* Editavel(TDMClientBase& modulo, const QString& nome, const QString& comando)
{
    TClientDataSet* ds = modulo.AddDataSet(nome, comando);
    if (!ds->FindField(QStringLiteral("ID"))) ds->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    return ds;
}

// The local order a dataset shows whatever the selection asked, set once its fields exist.
void OrdemLocal(TClientDataSet* ds, const QString& campo)
{
    // `campo` is captured by value because the handler outlives this call. An order already set on
    // the dataset is respected, and the field is looked for first because a selection may not
    // bring it.
    ds->AfterOpen = [campo](TClientDataSet& d) {
        if (d.IndexFieldNames().isEmpty() && d.FindField(campo)) d.SetIndexFieldNames(campo);
    };
}

void CampoMarca(TClientDataSet* ds)
{
    // The grids' selection mark: held with the row, never written to the table.
    if (!ds->FindField(QStringLiteral("xCheck"))) ds->AddField(QStringLiteral("xCheck"), TFieldType::ftString, 1);
}

// The captions and money formats of the receivables consultation's columns, given again each
// time a selection brings its columns, before any grid bound to it resets: the list, the
// export window and the files exported from either show these titles and "1.234,56".
void RotulosConsultaReceber(TClientDataSet* ds)
{
    // The list covers the columns of more than one selection and the calculated ones; a name
    // absent from the dataset is passed over. Captions are read as UTF-8 because of their accents,
    // while the column names are plain ASCII.
    static const std::pair<const char*, const char*> rotulos[] = {
        {"NOME", "Nome"}, {"CPF", "CPF"}, {"CNPJ", "CNPJ"}, {"FONE1", "Telefone"}, {"CELULAR1", "Celular"},
        {"EMAIL1", "e-mail"}, {"ENDERECO", "Endereço"}, {"ENDERECONUM", "Número"}, {"COMPLEMENTO", "Complemento"},
        {"BAIRRO", "Bairro"}, {"NOMEACENTUADO", "Cidade"}, {"UF", "UF"}, {"CEP", "CEP"}, {"ID", "ID"},
        {"ID_CLIENTE", "ID Cliente"}, {"ID_TIPO_DOCUMENTO", "ID Tipo Documento"}, {"ID_CHEQUE_EXT", "ID Cheque"},
        {"ID_VENDEDOR", "ID Vendedor"}, {"ID_USUARIO", "ID Usuário"}, {"TIPO_LANCAMENTO", "Cód. Tipo Lanç."},
        {"NUM_NOTA", "ID Cupom"}, {"PARCELA", "Parcela"}, {"PARCELA_DE", "/ De"}, {"DT_VENCIMENTO", "Dt.Vencimento"},
        {"DT_EMISSAO", "Dt.Emissão"}, {"VALOR", "Valor Parcela"}, {"NUM_DOCUMENTO", "Nº Documento"},
        {"DT_ULT_PAGTO", "Dt.Últ.Pagto."}, {"TOTAL_PAGO", "Valor Pago"}, {"QTD_PAGTOS", "Qtd. Pagtos."},
        {"TIPODEDOCUMENTOS", "Tipo de Documento"}, {"TOTAL_MULTA", "Total Multa"}, {"TOTAL_JUROS", "Total Juros"},
        {"TOTAL_DESCONTO", "Total Desconto"}, {"ANTECIPADO", "Antecipado (S/N)"}, {"NOMEVENDEDOR", "Vendedor(a)"},
        {"VENDEDORFONE1", "Telefone Vendedor(a)"}, {"VENDEDORCELULAR1", "Celular Vendedor(a)"}, {"ID_EMPRESA", "ID Empresa"},
        {"RAZAO", "Razão Social"}, {"TOTAL_OUTROS", "Total Outros"}, {"PRAZO", "Prazo (dias)"},
        {"INDICE_REAJUSTE", "Índice Reajuste"}, {"MES_ANO_REAJUSTE", "Mês/Ano Reajuste"}, {"VALOR_ORIGINAL", "Vl. Original"},
        {"TOTAL_HONORARIOS", "Total Honorários"}, {"xValor", "Valor"}, {"xValorOriginal", "Valor Original"},
        {"xTotal_Pago", "Total Pago"}, {"xTotalAPagar", "Total a Pagar"}, {"xSaldoAPagar", "Saldo a Pagar"},
        {"xPercReajusteIGPM", "% Reajuste IGP-M"}, {"xParcelaDe", "Parcela/De"}, {"xSaldado", "Saldado"},
        {"xAntecipado", "Antecipado"}, {"xTipo_Lancamento", "Tipo Lanç."}, {"xCheck", "Marcar"}};
    // The money columns that come from the table. The calculated ones got the same format when
    // lds::Dinheiro created them.
    static const char* const dinheiro[] = {"VALOR", "TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_DESCONTO",
                                           "TOTAL_OUTROS", "VALOR_ORIGINAL", "TOTAL_HONORARIOS"};
    auto aplica = [ds] {
        for (const auto& [campo, rotulo] : rotulos)
            if (TField* f = ds->FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(rotulo));
        // The type is tested as well as the name, so a column that arrives with another type does
        // not receive a money format.
        for (const char* campo : dinheiro)
            if (TField* f = ds->FindField(QString::fromLatin1(campo)); f && f->DataType() == TFieldType::ftBCD)
                f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    };
    // The first call reaches the calculated fields that exist now, and the signal repeats it for
    // columns that a selection brings later. With `ds` as the connection's context, the connection
    // ends when the dataset is destroyed, and the captured pointer is not used after that.
    aplica();
    QObject::connect(ds, &TClientDataSet::structureChanged, ds, aplica);
}

}  // namespace lancamentos_datasets

namespace lds = lancamentos_datasets;

// The main module has no datasets of its own to create here. Its deletions further down work on
// cdsAuxiliar__.
void TDMClient::criaDataSetsLancamentos() {}

// Creates the module's receivable and payable datasets, declares their calculated fields and ties
// each set to its handler. The names declared here must match those the handlers write, letter for
// letter, including odd ones such as loockupTipoDocumento and xlookTipoVencto: Calcula skips a
// name it does not find. A new calculated column therefore needs both a declaration here and a
// line in its handler.
void TDMClient2::criaDataSetsLancamentos()
{
    // ---- receivables
    cdsLancamento_A_Receber = lds::Editavel(*this, QStringLiteral("cdsLancamento_A_Receber"),
                                            QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID = -1"));
    cdsLancamento_A_Receber->AddCalcField(QStringLiteral("xParcelaDe"), TFieldType::ftString, 12);
    cdsLancamento_A_Receber->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 10);
    cdsLancamento_A_Receber->AddCalcField(QStringLiteral("xAntecipado"), TFieldType::ftString, 5);
    for (const char* n : {"xSaldo", "xValor", "xTotal_Pago", "xTotalAPagar"}) lds::Dinheiro(cdsLancamento_A_Receber, QString::fromLatin1(n));
    cdsLancamento_A_Receber->AddCalcField(QStringLiteral("xPercReajusteIGPM"), TFieldType::ftFloat);
    cdsLancamento_A_Receber->AddCalcField(QStringLiteral("loockupTipoDocumento"), TFieldType::ftString, 30);
    cdsLancamento_A_Receber->AddCalcField(QStringLiteral("lookupVendedor"), TFieldType::ftString, 50);
    cdsLancamento_A_Receber->AddCalcField(QStringLiteral("xlookTipoVencto"), TFieldType::ftString, 50);
    // xCheck is an ordinary field and not a calculated one, so a mark the user sets is kept and
    // not worked out again with the row.
    lds::CampoMarca(cdsLancamento_A_Receber);
    lds::OrdemLocal(cdsLancamento_A_Receber, QStringLiteral("PARCELA"));
    cdsLancamento_A_Receber->OnCalcFields = [this](TClientDataSet& ds) { cdsLancamento_A_ReceberCalcFields(ds); };

    cdsLancamento_A_Receber_PG = lds::Editavel(*this, QStringLiteral("cdsLancamento_A_Receber_PG"),
                                               QStringLiteral("select * from LANCAMENTO_A_RECEBER_PG where ID = -1"));
    for (const char* n : {"xValor", "xValor_Desconto", "xValor_Juros", "xValor_Multa", "xValor_Outros", "xValor_Honorarios",
                          "xValorPago"})
        lds::Dinheiro(cdsLancamento_A_Receber_PG, QString::fromLatin1(n));
    cdsLancamento_A_Receber_PG->AddCalcField(QStringLiteral("lookupTipoPagamento"), TFieldType::ftString, 30);
    lds::OrdemLocal(cdsLancamento_A_Receber_PG, QStringLiteral("PARCELA_PG"));
    cdsLancamento_A_Receber_PG->OnCalcFields = [this](TClientDataSet& ds) { cdsLancamento_A_Receber_PGCalcFields(ds); };

    // Created without a command text, unlike the editable datasets above, and without forcing an
    // ID field at the front: its selections bring both statement and columns.
    cdsConsulta_A_Receber = AddDataSet(QStringLiteral("cdsConsulta_A_Receber"));
    for (const char* n : {"xValor", "xValorOriginal", "xTotal_Pago", "xTotalAPagar", "xSaldoAPagar"})
        lds::Dinheiro(cdsConsulta_A_Receber, QString::fromLatin1(n));
    // The balance of an instalment already overdue (0 for one not yet due): what the listings'
    // default rate sums. Not a column of the grids.
    lds::Dinheiro(cdsConsulta_A_Receber, QStringLiteral("xSaldoVencido"));
    cdsConsulta_A_Receber->FieldByName(QStringLiteral("xSaldoVencido")).SetVisible(false);
    cdsConsulta_A_Receber->AddCalcField(QStringLiteral("xPercReajusteIGPM"), TFieldType::ftFloat);
    cdsConsulta_A_Receber->AddCalcField(QStringLiteral("xParcelaDe"), TFieldType::ftString, 8);
    cdsConsulta_A_Receber->AddCalcField(QStringLiteral("xSaldado"), TFieldType::ftString, 30);
    cdsConsulta_A_Receber->AddCalcField(QStringLiteral("xAntecipado"), TFieldType::ftString, 5);
    cdsConsulta_A_Receber->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 10);
    lds::CampoMarca(cdsConsulta_A_Receber);
    // Called after the calculated fields and the mark have been added, so that its immediate pass
    // finds them and gives them their captions.
    lds::RotulosConsultaReceber(cdsConsulta_A_Receber);
    cdsConsulta_A_Receber->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_A_ReceberCalcFields(ds); };

    cdsConsulta_A_Receber_PG = AddDataSet(QStringLiteral("cdsConsulta_A_Receber_PG"));
    cdsConsulta_A_Receber_PG->AddCalcField(QStringLiteral("xParc_De"), TFieldType::ftString, 12);
    for (const char* n : {"xValor", "xValor_Pago", "xValor_Juros", "xValor_Mora", "xValor_Outros", "xValor_Desconto",
                          "xValor_Honorarios", "xTotal_Pago", "xTotalAPagar", "xSaldoAPagar"})
        lds::Dinheiro(cdsConsulta_A_Receber_PG, QString::fromLatin1(n));
    lds::CampoMarca(cdsConsulta_A_Receber_PG);
    cdsConsulta_A_Receber_PG->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_A_Receber_PGCalcFields(ds); };

    cdsConta_a_Receber_ResumoMes = AddDataSet(QStringLiteral("cdsConta_a_Receber_ResumoMes"));

    cdsLanctoARecTitulos = AddDataSet(QStringLiteral("cdsLanctoARecTitulos"));
    lds::Dinheiro(cdsLanctoARecTitulos, QStringLiteral("xSaldo"));
    cdsLanctoARecTitulos->OnCalcFields = [this](TClientDataSet& ds) { cdsLanctoARecTitulosCalcFields(ds); };

    // The grouped view's calculated fields belong to the chart-of-accounts routines;
    // they are given here only when that file has not given them.
    cdsLRSomenteSaldo = AddDataSet(QStringLiteral("cdsLRSomenteSaldo"));
    // The handler serves as the sign that the fields exist. Adding them again when it is already
    // set would declare the same names twice.
    if (!cdsLRSomenteSaldo->OnCalcFields) {
        for (const char* n : {"xValor", "xValorOriginal", "xTotal_Pago", "xTotalAPagar", "xSaldoAPAgar"})
            lds::Dinheiro(cdsLRSomenteSaldo, QString::fromLatin1(n));
        cdsLRSomenteSaldo->AddCalcField(QStringLiteral("xPercReajusteIGPM"), TFieldType::ftFloat);
        cdsLRSomenteSaldo->AddCalcField(QStringLiteral("xParcelaDe"), TFieldType::ftString, 8);
        cdsLRSomenteSaldo->AddCalcField(QStringLiteral("xSaldado"), TFieldType::ftString, 30);
        cdsLRSomenteSaldo->AddCalcField(QStringLiteral("xAntecipado"), TFieldType::ftString, 5);
        cdsLRSomenteSaldo->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 10);
        cdsLRSomenteSaldo->OnCalcFields = [](TClientDataSet& ds) {
            const Money total = lc::Valor(ds, "VALOR") + lc::Valor(ds, "TOTAL_JUROS") + lc::Valor(ds, "TOTAL_MULTA")
                                + lc::Valor(ds, "TOTAL_OUTROS") - lc::Valor(ds, "TOTAL_DESCONTO");
            // The balance is worked out once, then used both for its own column and for the
            // "Sim"/"Não" of xSaldado, so the two cannot disagree.
            const Money saldo = total - lc::Valor(ds, "TOTAL_PAGO");
            lc::Calcula(ds, "xValor", lc::Dinheiro(lc::Valor(ds, "VALOR")));
            lc::Calcula(ds, "xValorOriginal", lc::Dinheiro(lc::Valor(ds, "VALOR_ORIGINAL")));
            lc::Calcula(ds, "xTotal_Pago", lc::Dinheiro(lc::Valor(ds, "TOTAL_PAGO")));
            const Money fator = lc::Valor(ds, "INDICE_REAJUSTE");  // none: no adjustment, not −100
            lc::Calcula(ds, "xPercReajusteIGPM", fator > Money() ? ((fator - Money(1)) * Money(100)).toDouble() : 0.0);
            lc::Calcula(ds, "xParcelaDe", lc::ParcelaDe(ds));
            lc::Calcula(ds, "xTotalAPagar", lc::Dinheiro(total));
            // Written under the same spelling the field was declared with above, which differs in
            // case from the xSaldoAPagar of the other datasets.
            lc::Calcula(ds, "xSaldoAPAgar", lc::Dinheiro(saldo));
            lc::Calcula(ds, "xSaldado", saldo > Money() ? QStringLiteral("Não") : QStringLiteral("Sim"));
            TField* ant = ds.FindField(QStringLiteral("ANTECIPADO"));
            lc::Calcula(ds, "xAntecipado", ant && ant->AsString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
            TField* tipo = ds.FindField(QStringLiteral("TIPO_LANCAMENTO"));
            lc::Calcula(ds, "xTipo_Lancamento", lc::TipoLancamentoReceber(tipo ? tipo->AsString() : QString()));
        };
    }

    // Built directly on the server module's provider of the same name, with this module as its
    // parent, instead of on a command text.
    sdsLancamentos_A_Receber = new TClientDataSet(QStringLiteral("sdsLancamentos_A_Receber"), this);
    sdsLancamentos_A_Receber->SetProvider(server_->Provider(QStringLiteral("sdsLancamentos_A_Receber")));

    // ---- payables
    cdsLancamento_A_Pagar = lds::Editavel(*this, QStringLiteral("cdsLancamento_A_Pagar"),
                                          QStringLiteral("select * from LANCAMENTO_A_PAGAR where ID = -1"));
    cdsLancamento_A_Pagar->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 10);
    lds::Dinheiro(cdsLancamento_A_Pagar, QStringLiteral("xSaldo"));
    cdsLancamento_A_Pagar->AddCalcField(QStringLiteral("xAutorizado"), TFieldType::ftString, 5);
    cdsLancamento_A_Pagar->AddCalcField(QStringLiteral("loockupTipoDocumento"), TFieldType::ftString, 30);
    cdsLancamento_A_Pagar->OnCalcFields = [this](TClientDataSet& ds) { cdsLancamento_A_PagarCalcFields(ds); };

    cdsLancamento_A_Pagar_PG = lds::Editavel(*this, QStringLiteral("cdsLancamento_A_Pagar_PG"),
                                             QStringLiteral("select * from LANCAMENTO_A_PAGAR_PG where ID = -1"));
    for (const char* n : {"xValor", "xValor_Desconto", "xValor_Juros", "xValor_Multa", "xValor_Outros", "xValorPago"})
        lds::Dinheiro(cdsLancamento_A_Pagar_PG, QString::fromLatin1(n));
    cdsLancamento_A_Pagar_PG->AddCalcField(QStringLiteral("lookupTipoPagamento"), TFieldType::ftString, 30);
    cdsLancamento_A_Pagar_PG->AddCalcField(QStringLiteral("lookupPlanoConta"), TFieldType::ftString, 120);
    cdsLancamento_A_Pagar_PG->OnCalcFields = [this](TClientDataSet& ds) { cdsLancamento_A_Pagar_PGCalcFields(ds); };

    cdsConsulta_A_Pagar = AddDataSet(QStringLiteral("cdsConsulta_A_Pagar"));
    for (const char* n : {"xValor", "xTotal_Pago", "xTotalAPagar", "xSaldoAPagar"}) lds::Dinheiro(cdsConsulta_A_Pagar, QString::fromLatin1(n));
    cdsConsulta_A_Pagar->AddCalcField(QStringLiteral("xParcelaDe"), TFieldType::ftString, 12);
    cdsConsulta_A_Pagar->AddCalcField(QStringLiteral("xSaldado"), TFieldType::ftString, 30);
    cdsConsulta_A_Pagar->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 8);
    cdsConsulta_A_Pagar->AddCalcField(QStringLiteral("xAutorizado"), TFieldType::ftString, 5);
    lds::CampoMarca(cdsConsulta_A_Pagar);
    cdsConsulta_A_Pagar->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_A_PagarCalcFields(ds); };

    cdsConsulta_A_Pagar_PG = AddDataSet(QStringLiteral("cdsConsulta_A_Pagar_PG"));
    for (const char* n : {"xValor", "xValor_Pago", "xValor_Juros", "xValor_Mora", "xValor_Outros", "xValor_Desconto",
                          "xTotal_Pago", "xTotalAPagar", "xSaldoAPagar"})
        lds::Dinheiro(cdsConsulta_A_Pagar_PG, QString::fromLatin1(n));
    lds::CampoMarca(cdsConsulta_A_Pagar_PG);
    cdsConsulta_A_Pagar_PG->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_A_Pagar_PGCalcFields(ds); };
}

// ====================================================================== calculated fields

namespace lancamentos_calc {

// "S" alone counts as yes. A missing column, a blank or any other letter gives "Não".
QString SimNao(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && f->AsString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Trimmed, so that a code padded with blanks still equals its letter in the comparisons of the
// handlers.
QString Letra(TClientDataSet& ds)
{
    TField* f = ds.FindField(QStringLiteral("TIPO_LANCAMENTO"));
    return f ? f->AsString().trimmed() : QString();
}

// VALOR + TOTAL_JUROS + TOTAL_MULTA (+ TOTAL_HONORARIOS) + TOTAL_OUTROS − TOTAL_DESCONTO
Money TotalAPagar(TClientDataSet& ds, bool honorarios)
{
    // What is owed before payments; the callers subtract TOTAL_PAGO themselves. VALOR 100,
    // interest 5, fine 2, others 0 and discount 7 give 100, and fees of 10 make it 110 when
    // `honorarios` is true. SqlSaldoReceber and SqlSaldoPagar express the same sums in SQL, so a
    // new term must be added in both places.
    Money t = lc::Valor(ds, "VALOR") + lc::Valor(ds, "TOTAL_JUROS") + lc::Valor(ds, "TOTAL_MULTA") + lc::Valor(ds, "TOTAL_OUTROS")
              - lc::Valor(ds, "TOTAL_DESCONTO");
    if (honorarios) t += lc::Valor(ds, "TOTAL_HONORARIOS");
    return t;
}

// (INDICE_REAJUSTE − 1) × 100 in per cent; 0 for an instalment without adjustment (an empty
// factor or one of 0 or less), never −100.
double PercReajuste(TClientDataSet& ds)
{
    // A factor of 1.05 gives 5 and one of 0.98 gives −2. The subtraction is done in Money and the
    // result becomes a double at the end, which avoids binary remainders such as 4.9999.
    const Money fator = lc::Valor(ds, "INDICE_REAJUSTE");
    return fator > Money() ? ((fator - Money(1)) * Money(100)).toDouble() : 0.0;
}

// The destination comes first, then the source. A source column missing from the selection is
// shown as zero, not as blank.
void Copia(TClientDataSet& ds, const char* destino, const char* origem)
{
    lc::Calcula(ds, QString::fromLatin1(destino), lc::Dinheiro(lc::Valor(ds, QString::fromLatin1(origem))));
}

}  // namespace lancamentos_calc

namespace lcalc = lancamentos_calc;

// Fills the calculated fields of one instalment from the columns of its row. The total, fees
// included, is computed once and serves both xTotalAPagar and xSaldo, so the two differ by exactly
// TOTAL_PAGO. The texts behind the codes come through Procura, which gives an empty value for a
// row without the code.
void TDMClient2::cdsLancamento_A_ReceberCalcFields(TClientDataSet& ds)
{
    const Money total = lcalc::TotalAPagar(ds, true);
    lc::Calcula(ds, "xParcelaDe", lc::ParcelaDe(ds));
    lc::Calcula(ds, "xTipo_Lancamento", lc::TipoLancamentoReceber(lcalc::Letra(ds)));
    lc::Calcula(ds, "xAntecipado", lcalc::SimNao(ds, "ANTECIPADO"));
    lc::Calcula(ds, "xSaldo", lc::Dinheiro(total - lc::Valor(ds, "TOTAL_PAGO")));
    lcalc::Copia(ds, "xValor", "VALOR");
    lcalc::Copia(ds, "xTotal_Pago", "TOTAL_PAGO");
    lc::Calcula(ds, "xTotalAPagar", lc::Dinheiro(total));
    lc::Calcula(ds, "xPercReajusteIGPM", lcalc::PercReajuste(ds));
    lc::Calcula(ds, "loockupTipoDocumento",
                lk::Procura(*this, lk::kTipoDocumento, QStringLiteral("ID"), {lk::ValorDe(ds, "ID_TIPO_DOCUMENTO")},
                            QStringLiteral("DESCRICAO")));
    lc::Calcula(ds, "lookupVendedor",
                lk::Procura(*this, lk::kVendedor, QStringLiteral("ID;ID_EMPRESA"),
                            {lk::ValorDe(ds, "ID_VENDEDOR"), lk::ValorDe(ds, "ID_EMPRESA")}, QStringLiteral("NOME")));
    // This dataset may not exist, be closed or lack the columns, so all of that is tested before
    // the lookup. If a test fails, or the row has no letter, the field receives an empty value.
    QVariant extra;
    if (cdsIM_adicionais && cdsIM_adicionais->Active() && cdsIM_adicionais->FindField(QStringLiteral("IDENTIDICADOR"))
        && cdsIM_adicionais->FindField(QStringLiteral("DESCRICAO")) && !lcalc::Letra(ds).isEmpty())
        extra = cdsIM_adicionais->Lookup(QStringLiteral("IDENTIDICADOR"), {lcalc::Letra(ds)}, QStringLiteral("DESCRICAO"));
    lc::Calcula(ds, "xlookTipoVencto", extra);
}

// The amounts of one payment. They come from the VALOR_ columns of the payment row, not from the
// TOTAL_ columns of the instalment.
void TDMClient2::cdsLancamento_A_Receber_PGCalcFields(TClientDataSet& ds)
{
    lcalc::Copia(ds, "xValor", "VALOR");
    lcalc::Copia(ds, "xValor_Desconto", "VALOR_DESCONTO");
    lcalc::Copia(ds, "xValor_Juros", "VALOR_JUROS");
    lcalc::Copia(ds, "xValor_Multa", "VALOR_MULTA");
    lcalc::Copia(ds, "xValor_Outros", "VALOR_OUTROS");
    lcalc::Copia(ds, "xValor_Honorarios", "VALOR_HONORARIOS");
    // What the customer actually handed over: VALOR 100 with interest 5, fine 2, fees 3 and
    // discount 10 gives 100. TOTAL_PAGO of the instalment sums VALOR alone, because the extras are
    // added to what is owed by their own totals.
    lc::Calcula(ds, "xValorPago",
                lc::Dinheiro(lc::Valor(ds, "VALOR") + lc::Valor(ds, "VALOR_JUROS") + lc::Valor(ds, "VALOR_MULTA")
                             + lc::Valor(ds, "VALOR_HONORARIOS") + lc::Valor(ds, "VALOR_OUTROS")
                             - lc::Valor(ds, "VALOR_DESCONTO")));
    lc::Calcula(ds, "lookupTipoPagamento",
                lk::Procura(*this, lk::kTipoPagamento, QStringLiteral("ID"), {lk::ValorDe(ds, "ID_TIPO_PAGAMENTO")},
                            QStringLiteral("DESCRICAO")));
}

// Fills the consultation's row. The balance decides three columns at once: xSaldoAPagar,
// xSaldoVencido and xSaldado.
void TDMClient2::cdsConsulta_A_ReceberCalcFields(TClientDataSet& ds)
{
    const Money total = lcalc::TotalAPagar(ds, true);
    const Money saldo = total - lc::Valor(ds, "TOTAL_PAGO");
    lcalc::Copia(ds, "xValor", "VALOR");
    lcalc::Copia(ds, "xValorOriginal", "VALOR_ORIGINAL");
    lcalc::Copia(ds, "xTotal_Pago", "TOTAL_PAGO");
    lc::Calcula(ds, "xPercReajusteIGPM", lcalc::PercReajuste(ds));
    lc::Calcula(ds, "xParcelaDe", lc::ParcelaDe(ds));
    lc::Calcula(ds, "xTotalAPagar", lc::Dinheiro(total));
    lc::Calcula(ds, "xSaldoAPagar", lc::Dinheiro(saldo));
    // The due date is asked for with FieldByName and not through the tolerant helpers, so a
    // selection for this dataset must bring DT_VENCIMENTO.
    const QDate vencimento = ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
    // An instalment due today is not overdue yet, since the comparison is strict. A settled or
    // overpaid one is not overdue either, whatever its date. With 80 still owed and a due date of
    // yesterday the column holds 80; due today it holds 0.
    const bool vencido = vencimento.isValid() && vencimento < Clock::Today() && saldo > Money();
    lc::Calcula(ds, "xSaldoVencido", lc::Dinheiro(vencido ? saldo : Money()));
    // A balance of exactly zero counts as settled, and so does one below zero.
    lc::Calcula(ds, "xSaldado", saldo > Money() ? QStringLiteral("Não") : QStringLiteral("Sim"));
    lc::Calcula(ds, "xAntecipado", lcalc::SimNao(ds, "ANTECIPADO"));
    lc::Calcula(ds, "xTipo_Lancamento", lc::TipoLancamentoReceber(lcalc::Letra(ds)));
}

// Joins two levels in one row: the VVL_ columns, and VV_OUTROS with its shorter prefix, fill the
// xValor_ fields, while the total and the balance come from the instalment's TOTAL_ columns. The
// balance is thus that of the whole instalment and must not be summed over the rows of its
// payments.
void TDMClient2::cdsConsulta_A_Receber_PGCalcFields(TClientDataSet& ds)
{
    const Money total = lcalc::TotalAPagar(ds, true);
    lc::Calcula(ds, "xParc_De", lc::ParcelaDe(ds));
    lcalc::Copia(ds, "xValor", "VALOR");
    lcalc::Copia(ds, "xValor_Pago", "VVL_PAGO");
    lcalc::Copia(ds, "xValor_Juros", "VVL_JUROS");
    lcalc::Copia(ds, "xValor_Mora", "VVL_MORA");
    lcalc::Copia(ds, "xValor_Outros", "VV_OUTROS");
    lcalc::Copia(ds, "xValor_Desconto", "VVL_DESCONTO");
    lcalc::Copia(ds, "xValor_Honorarios", "VVL_HONORARIOS");
    lcalc::Copia(ds, "xTotal_Pago", "TOTAL_PAGO");
    lc::Calcula(ds, "xTotalAPagar", lc::Dinheiro(total));
    lc::Calcula(ds, "xSaldoAPagar", lc::Dinheiro(total - lc::Valor(ds, "TOTAL_PAGO")));
}

void TDMClient2::cdsLanctoARecTitulosCalcFields(TClientDataSet& ds)
{
    // What the title still owes, its collection fees too: the balance of the instalment itself.
    lc::Calcula(ds, "xSaldo", lc::Dinheiro(lcalc::TotalAPagar(ds, true) - lc::Valor(ds, "TOTAL_PAGO")));
}

// A payable has two kinds here: "F" is an invoice, and any other letter, or none, is "Diversos".
// The consultation of payables shows "Faturas" for the same "F".
void TDMClient2::cdsLancamento_A_PagarCalcFields(TClientDataSet& ds)
{
    lc::Calcula(ds, "xTipo_Lancamento", lcalc::Letra(ds) == QLatin1String("F") ? QStringLiteral("Nota Fiscal") : QStringLiteral("Diversos"));
    lc::Calcula(ds, "xSaldo", lc::Dinheiro(lcalc::TotalAPagar(ds, false) - lc::Valor(ds, "TOTAL_PAGO")));
    lc::Calcula(ds, "xAutorizado", lcalc::SimNao(ds, "IND_AUTORIZACAO"));
    lc::Calcula(ds, "loockupTipoDocumento",
                lk::Procura(*this, lk::kTipoDocumento, QStringLiteral("ID"), {lk::ValorDe(ds, "ID_TIPO_DOCUMENTO")},
                            QStringLiteral("DESCRICAO")));
}

// As for a receivable's payment, but without fees, and with the account of the chart of accounts
// looked up as well.
void TDMClient2::cdsLancamento_A_Pagar_PGCalcFields(TClientDataSet& ds)
{
    lcalc::Copia(ds, "xValor", "VALOR");
    lcalc::Copia(ds, "xValor_Desconto", "VALOR_DESCONTO");
    lcalc::Copia(ds, "xValor_Juros", "VALOR_JUROS");
    lcalc::Copia(ds, "xValor_Multa", "VALOR_MULTA");
    lcalc::Copia(ds, "xValor_Outros", "VALOR_OUTROS");
    lc::Calcula(ds, "xValorPago",
                lc::Dinheiro(lc::Valor(ds, "VALOR") + lc::Valor(ds, "VALOR_JUROS") + lc::Valor(ds, "VALOR_MULTA")
                             + lc::Valor(ds, "VALOR_OUTROS") - lc::Valor(ds, "VALOR_DESCONTO")));
    lc::Calcula(ds, "lookupTipoPagamento",
                lk::Procura(*this, lk::kTipoPagamento, QStringLiteral("ID"), {lk::ValorDe(ds, "ID_TIPO_PAGAMENTO")},
                            QStringLiteral("DESCRICAO")));
    lc::Calcula(ds, "lookupPlanoConta",
                lk::Procura(*this, lk::kPlanoConta, QStringLiteral("ID"), {lk::ValorDe(ds, "ID_PLANO_CONTA")},
                            QStringLiteral("DESCRICAO")));
}

// The payables' counterpart of the receivables consultation: no fees in the total and no column
// for the overdue balance. A balance of zero or less shows as settled.
void TDMClient2::cdsConsulta_A_PagarCalcFields(TClientDataSet& ds)
{
    const Money total = lcalc::TotalAPagar(ds, false);
    const Money saldo = total - lc::Valor(ds, "TOTAL_PAGO");
    lcalc::Copia(ds, "xValor", "VALOR");
    lcalc::Copia(ds, "xTotal_Pago", "TOTAL_PAGO");
    lc::Calcula(ds, "xParcelaDe", lc::ParcelaDe(ds));
    lc::Calcula(ds, "xTotalAPagar", lc::Dinheiro(total));
    lc::Calcula(ds, "xSaldoAPagar", lc::Dinheiro(saldo));
    lc::Calcula(ds, "xSaldado", saldo > Money() ? QStringLiteral("Não") : QStringLiteral("Sim"));
    lc::Calcula(ds, "xTipo_Lancamento", lcalc::Letra(ds) == QLatin1String("F") ? QStringLiteral("Faturas") : QStringLiteral("Diversos"));
    lc::Calcula(ds, "xAutorizado", lcalc::SimNao(ds, "IND_AUTORIZACAO"));
}

// The amounts of the payment come from the VVL_ columns, while the total and the balance are the
// instalment's own, as in the receivables.
void TDMClient2::cdsConsulta_A_Pagar_PGCalcFields(TClientDataSet& ds)
{
    const Money total = lcalc::TotalAPagar(ds, false);
    lcalc::Copia(ds, "xValor", "VALOR");
    lcalc::Copia(ds, "xValor_Pago", "VVL_PAGO");
    lcalc::Copia(ds, "xValor_Juros", "VVL_JUROS");
    lcalc::Copia(ds, "xValor_Mora", "VVL_MORA");
    lcalc::Copia(ds, "xValor_Outros", "VV_OUTROS");
    lcalc::Copia(ds, "xValor_Desconto", "VVL_DESCONTO");
    lcalc::Copia(ds, "xTotal_Pago", "TOTAL_PAGO");
    lc::Calcula(ds, "xTotalAPagar", lc::Dinheiro(total));
    lc::Calcula(ds, "xSaldoAPagar", lc::Dinheiro(total - lc::Valor(ds, "TOTAL_PAGO")));
}

// ====================================================================== running totals

namespace lancamentos_totais {

// One UPDATE of the totals; DIAS_PG from the due date and the same payment date. A
// receivable's fees go in the same statement: a second UPDATE of the row in the same
// transaction costs the engine a new record version each time. With the fees (a receivable's
// sums of its payments) the charges its writer put on the instalment itself (ENCARGO_JUROS,
// ENCARGO_OUTROS, ENCARGO_HONORARIOS: a renegotiation's) stay under what the payments add.
// The row is the instalment of the current company: its identifier is a key within the company
// only, and another company's instalment of the same number keeps its own totals.
bool Atualiza(TDMClientBase& modulo, const QString& tabela, bool dataAlt, int empresa, int id, int qtd, Money multa,
              Money juros, Money outros, Money desconto, Money pago, const QDate& data, const QString& rotulo,
              const std::optional<Money>& honorarios = std::nullopt)
{
    // Null when there is no payment. DIAS_PG then becomes null too, because in SQL a date minus
    // null is null, and the averages of Agrega leave the row out. With a date it is the due date
    // minus the payment date: due on the 10th and paid on the 15th gives −5, so late payments are
    // negative.
    const QVariant dt = lc::DataPagamento(data);
    // The presence of the fees, not their amount, switches the charges on: fees of zero still add
    // the ENCARGO_ columns. With ENCARGO_JUROS 10 and payments that brought 5 of interest,
    // TOTAL_JUROS becomes 15; without `honorarios` it becomes 5.
    const bool proprios = honorarios.has_value();
    const QString sql = QStringLiteral(
        "update %1 set TOTAL_PAGO = ?, TOTAL_MULTA = ?, TOTAL_JUROS = %4?, TOTAL_OUTROS = %5?, TOTAL_DESCONTO = ?, "
        "QTD_PAGTOS = ?, DT_ULT_PAGTO = ?, DIAS_PG = DT_VENCIMENTO - cast(? as date)%2%3 where ID = ? and ID_EMPRESA = ?")
        .arg(tabela, dataAlt ? QStringLiteral(", DATA_ALT = current_timestamp") : QString(),
             proprios ? QStringLiteral(", TOTAL_HONORARIOS = coalesce(ENCARGO_HONORARIOS, 0) + ?") : QString(),
             proprios ? QStringLiteral("coalesce(ENCARGO_JUROS, 0) + ") : QString(),
             proprios ? QStringLiteral("coalesce(ENCARGO_OUTROS, 0) + ") : QString());
    // The order must follow the question marks of the text. The date is there twice, once for
    // DT_ULT_PAGTO and once for DIAS_PG. The amounts go as text with two decimals, so no double
    // comes in between.
    QVariantList valores{pago.toSqlText(2), multa.toSqlText(2), juros.toSqlText(2), outros.toSqlText(2),
                         desconto.toSqlText(2), qtd, dt, dt};
    // The marker for the fees stands after DIAS_PG and before the condition, so their value has to
    // be added between the second date and the ID.
    if (honorarios) valores << honorarios->toSqlText(2);
    valores << id << empresa;
    return modulo.ExecutaAlterando(sql, valores, rotulo);
}

// What Soma finds in the payments. `ultima` stays invalid when no payment has a date, and
// DataPagamento then turns it into a null.
struct Somas {
    Money pago, juros, multa, outros, desconto, honorarios;
    QDate ultima;
    int qtd = 0;
};

// Every row of the payments dataset, exactly; the latest payment date.
Somas Soma(TClientDataSet& ds)
{
    // Walks the whole dataset, so the caller's position is lost and the cursor ends on the first
    // row. Payments of 50 on 3 May and 30 on 20 May give pago 80, qtd 2 and ultima 20 May. A
    // closed dataset gives zeros.
    Somas s;
    lc::ControlesDesligados controles(ds);
    if (!ds.Active()) return s;
    ds.First();
    while (!ds.Eof()) {
        s.pago += lc::Valor(ds, "VALOR");
        s.juros += lc::Valor(ds, "VALOR_JUROS");
        s.multa += lc::Valor(ds, "VALOR_MULTA");
        s.outros += lc::Valor(ds, "VALOR_OUTROS");
        s.desconto += lc::Valor(ds, "VALOR_DESCONTO");
        // The payables' payments go through this loop too. Valor answers zero for a column they do
        // not have, so the sum stays zero there.
        s.honorarios += lc::Valor(ds, "VALOR_HONORARIOS");
        const QDate d = ds.FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDate();
        // A payment without a valid date still counts in the sums and in the quantity; it merely
        // has no say in the latest date.
        if (d.isValid() && (!s.ultima.isValid() || d > s.ultima)) s.ultima = d;
        ++s.qtd;
        ds.Next();
    }
    ds.First();
    return s;
}

// The recalculation as one unit: lock, read the payments, write the totals.
template <class Carrega, class Grava>
bool Recalcula(TDMServer* server, TDMClientBase& modulo, const QString& tabela, int id, const QString& rotulo,
               TClientDataSet& pagamentos, Carrega&& carrega, Grava&& grava)
{
    try {
        TTransacao t(server);
        // The lock comes before the payments are read. Otherwise two recalculations of the same
        // instalment could read different sets of payments, and the one that had read the older
        // set could write last and leave its totals.
        if (!lc::BloqueiaLinha(modulo, tabela, id, rotulo)) { t.Rollback(); return false; }
        carrega();
        if (!pagamentos.Active()) { t.Rollback(); return false; }  // the selection showed its error
        const Somas s = Soma(pagamentos);
        // Without payments this still writes: zeros, a quantity of 0 and a null date. That is how
        // an instalment goes back to unpaid after its last payment is removed.
        if (!grava(s)) { t.Rollback(); return false; }
        t.Commit();
        return true;
    } catch (const EKorva& e) {
        // An exception of the program's own type is shown and becomes false. Other types pass
        // through to the caller.
        TDMClientBase::MostraErroSQL(rotulo, e.message());
    }
    return false;
}

// Aggregate of the instalments meeting the condition.
bool Agrega(TDMClientBase& modulo, const QString& tabela, const SqlFragment& where, Money& soma, double& prazo,
            double& atraso, double& qtd, const QString& rotulo, const QString& saldoSql, Money* somaSaldo)
{
    // The results are cleared before anything can fail, so a caller that ignores the return value
    // sees zeros and not the figures of an earlier call.
    soma = Money();
    prazo = atraso = qtd = 0;
    if (somaSaldo) *somaSaldo = Money();
    // The averages keep their fraction: the database's average of whole days is a whole number.
    SqlFragment sql(QStringLiteral("select sum(VALOR) as SomaValor, count(*) as ContaQtd, "
                                   "avg(cast(DT_VENCIMENTO - DT_EMISSAO as numeric(15,2))) as MediaPrazo, "
                                   "avg(cast(DIAS_PG as numeric(15,2))) as MediaAtrazo, "
                                   "sum(%2) as SomaSaldo from %1 where 1=1").arg(tabela, saldoSql));
    sql.append(where);
    QVariantList linha;
    if (!lc::ConsultaLinha(modulo, sql.sql, sql.values, rotulo, linha)) return false;
    if (linha.size() < 4) return true;
    // Over no rows the count is 0 and the sums and averages are null; these are turned into zero
    // here and below.
    soma = lc::DinheiroDe(linha[0]);
    qtd = linha[1].isNull() ? 0 : linha[1].toDouble();
    prazo = linha[2].isNull() ? 0 : linha[2].toDouble();
    // The average of DIAS_PG keeps its sign: −5 and 3 give −1, one day late on average.
    // Instalments without a payment date are null there and do not enter the average.
    atraso = linha[3].isNull() ? 0 : linha[3].toDouble();
    if (somaSaldo && linha.size() > 4) *somaSaldo = lc::DinheiroDe(linha[4]);
    return true;
}

}  // namespace lancamentos_totais

namespace ltot = lancamentos_totais;

// Writes the given totals on a payable of the current company. The totals replace the old ones and
// are not added to them. DATA_ALT is not part of this statement, unlike the receivable's. Without
// a main module the company is 0.
bool TDMClient2::AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(int pID_Pagar, int iQtdPagto, Money dMulta, Money dJuros,
                                                                   Money dOutros, Money dDesconto, Money dPago,
                                                                   const QDate& dtDataPagto)
{
    return ltot::Atualiza(*this, QStringLiteral("LANCAMENTO_A_PAGAR"), false, main_ ? main_->idEmpresa_DM : 0, pID_Pagar,
                          iQtdPagto, dMulta, dJuros, dOutros, dDesconto, dPago, dtDataPagto,
                          QStringLiteral("Atualiza-Lançamento A Pagar."));
}

// Writes a receivable's totals without touching TOTAL_HONORARIOS. The ENCARGO_ charges are not
// added in this form, so dJuros and dOutros must already be the full totals to be stored.
bool TDMClient2::AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(int pID_Receber, int iQtdPagto, Money dMulta,
                                                                     Money dJuros, Money dOutros, Money dDesconto,
                                                                     Money dPago, const QDate& dtDataPagto)
{
    return ltot::Atualiza(*this, QStringLiteral("LANCAMENTO_A_RECEBER"), true, main_ ? main_->idEmpresa_DM : 0, pID_Receber,
                          iQtdPagto, dMulta, dJuros, dOutros, dDesconto, dPago, dtDataPagto,
                          QStringLiteral("Atualiza-Lançamento A Receber."));
}

// The form with fees. Passing dHonorarios makes Atualiza add the instalment's ENCARGO_ charges
// itself, so the amounts given here must be the sums of the payments alone; charges already
// included would count twice.
bool TDMClient2::AtualizarTotaisPagamento_Lanc_A_Receber(int pID_Receber, int iQtdPagto, Money dMulta, Money dJuros,
                                                        Money dOutros, Money dDesconto, Money dPago, const QDate& dtDataPagto,
                                                        Money dHonorarios)
{
    return ltot::Atualiza(*this, QStringLiteral("LANCAMENTO_A_RECEBER"), true, main_ ? main_->idEmpresa_DM : 0, pID_Receber,
                          iQtdPagto, dMulta, dJuros, dOutros, dDesconto, dPago, dtDataPagto,
                          QStringLiteral("Atualiza-Lançamento A Receber."), dHonorarios);
}

// Recalculates a payable from its payments. The selection fills cdsLancamento_A_Pagar_PG, the same
// dataset that Recalcula then sums, so any payments it was showing are replaced by those of this
// instalment. The lambdas may capture by reference because they run before the call returns.
bool TDMClient2::RecalcularTotaisLancamento_A_Pagar(int pID)
{
    return ltot::Recalcula(
        server_, *this, QStringLiteral("LANCAMENTO_A_PAGAR"), pID, QStringLiteral("Atualiza-Lançamento A Pagar."),
        *cdsLancamento_A_Pagar_PG, [&] { SelecionarLancamento_Pagar_Notas_PG(pID); },
        [&](const ltot::Somas& s) {
            return AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(pID, s.qtd, s.multa, s.juros, s.outros, s.desconto,
                                                                     s.pago, s.ultima);
        });
}

// The same for a receivable, through cdsLancamento_A_Receber_PG and the form of the update that
// takes fees. The payments are selected for the current company, since an ID is unique within a
// company only.
bool TDMClient2::RecalcularTotaisLancamento_A_Receber(int pID)
{
    const int empresa = main_ ? main_->idEmpresa_DM : 0;
    return ltot::Recalcula(
        server_, *this, QStringLiteral("LANCAMENTO_A_RECEBER"), pID, QStringLiteral("Atualiza-Lançamento A Receber."),
        *cdsLancamento_A_Receber_PG, [&] { SelecionarLancamento_Receber_Cupom_PG(pID, empresa); },
        [&](const ltot::Somas& s) {
            // The fees a payment charged are owed too: without them a receivable settled
            // with fees would show a balance below zero.
            return AtualizarTotaisPagamento_Lanc_A_Receber(pID, s.qtd, s.multa, s.juros, s.outros, s.desconto, s.pago,
                                                           s.ultima, s.honorarios);
        });
}

// The balance as an SQL expression, equal to what the calculated fields get from TotalAPagar with
// fees minus TOTAL_PAGO. Each column has its coalesce because one null would make the whole sum
// null. The outer brackets let it stand inside sum() or a comparison. With "L" the terms read
// L.VALOR, L.TOTAL_MULTA and so on; with no name they are unqualified. `tabela` goes into the text
// as it is, so it must be a name from the code.
QString TDMClient2::SqlSaldoReceber(const QString& tabela)
{
    const QString t = tabela.isEmpty() ? QString() : tabela + QLatin1Char('.');
    return QStringLiteral("(coalesce(%1VALOR, 0) + coalesce(%1TOTAL_MULTA, 0) + coalesce(%1TOTAL_JUROS, 0) + "
                          "coalesce(%1TOTAL_OUTROS, 0) + coalesce(%1TOTAL_HONORARIOS, 0) - coalesce(%1TOTAL_DESCONTO, 0) - "
                          "coalesce(%1TOTAL_PAGO, 0))")
        .arg(t);
}

// The payables' balance, without the fees, matching TotalAPagar called with false.
QString TDMClient2::SqlSaldoPagar(const QString& tabela)
{
    const QString t = tabela.isEmpty() ? QString() : tabela + QLatin1Char('.');
    return QStringLiteral("(coalesce(%1VALOR, 0) + coalesce(%1TOTAL_MULTA, 0) + coalesce(%1TOTAL_JUROS, 0) + "
                          "coalesce(%1TOTAL_OUTROS, 0) - coalesce(%1TOTAL_DESCONTO, 0) - coalesce(%1TOTAL_PAGO, 0))")
        .arg(t);
}

// Totals and averages of the payables that meet the condition. dSomaSaldo may be null when the
// caller does not need the open balance. False means that the query failed and the error was
// shown; no matching rows is a success with zeros.
bool TDMClient2::PegaSomaLancamento_A_Pagar(const SqlFragment& sSQLWhere, Money& dSomaValor, double& dMediaPrazo,
                                            double& dMediaAtrazo, double& iQuantidade, Money* dSomaSaldo)
{
    return ltot::Agrega(*this, QStringLiteral("LANCAMENTO_A_PAGAR"), sSQLWhere, dSomaValor, dMediaPrazo, dMediaAtrazo,
                        iQuantidade, QStringLiteral("Soma Valores - Contas a Pagar."), SqlSaldoPagar(), dSomaSaldo);
}

// The same for the receivables, with the fees in the balance. The balance expression is
// unqualified because the statement reads a single table.
bool TDMClient2::PegaSomaLancamento_A_Receber(const SqlFragment& sSQLWhere, Money& dSomaValor, double& dMediaPrazo,
                                              double& dMediaAtrazo, double& iQuantidade, Money* dSomaSaldo)
{
    return ltot::Agrega(*this, QStringLiteral("LANCAMENTO_A_RECEBER"), sSQLWhere, dSomaValor, dMediaPrazo, dMediaAtrazo,
                        iQuantidade, QStringLiteral("Soma Valores - Contas a Receber."), SqlSaldoReceber(), dSomaSaldo);
}

// ====================================================================== deletions

namespace lancamentos_exclusao {

// Joins label and value in the order of the list, giving "ID=12 | ID_EMPRESA=1 | ..." for the log.
// The separators belong to the labels. A column the dataset lacks leaves its label with nothing
// after it.
QString Texto(TClientDataSet& ds, const QList<std::pair<const char*, const char*>>& partes)
{
    QString t;
    for (const auto& [rotulo, campo] : partes) {
        TField* f = ds.FindField(QString::fromLatin1(campo));
        t += QString::fromUtf8(rotulo) + (f ? f->AsString() : QString());
    }
    return t;
}

const QList<std::pair<const char*, const char*>> kTextoPagar = {
    {"ID=", "ID"}, {" | ID_EMPRESA=", "ID_EMPRESA"}, {" | ID_FORNECEDOR=", "ID_FORNECEDOR"},
    {" | ID_TIPO_DOCUMENTO=", "ID_TIPO_DOCUMENTO"}, {" | ID_CHEQUE_EXT=", "ID_CHEQUE_EXT"}, {" | ID_USUARIO=", "ID_USUARIO"},
    {" | TIPO_LANCAMENTO=", "TIPO_LANCAMENTO"}, {" | NUM_NOTA=", "NUM_NOTA"}, {" | PARCELA=", "PARCELA"},
    {" | DT_EMISSAO=", "DT_EMISSAO"}, {" | DT_VENCIMENTO=", "DT_VENCIMENTO"}, {" | VALOR=", "VALOR"},
    {" | NUM_DOCUMENTO=", "NUM_DOCUMENTO"}, {" | DT_ULT_PAGTO=", "DT_ULT_PAGTO"}};
const QList<std::pair<const char*, const char*>> kTextoReceber = {
    {"ID=", "ID"}, {" | ID_EMPRESA=", "ID_EMPRESA"}, {" | ID_CLIENTE=", "ID_CLIENTE"},
    {" | ID_TIPO_DOCUMENTO=", "ID_TIPO_DOCUMENTO"}, {" | ID_CHEQUE_EXT=", "ID_CHEQUE_EXT"}, {" | ID_VENDEDOR=", "ID_VENDEDOR"},
    {" | ID_USUARIO=", "ID_USUARIO"}, {" | TIPO_LANCAMENTO=", "TIPO_LANCAMENTO"}, {" | NUM_NOTA=", "NUM_NOTA"},
    {" | PARCELA=", "PARCELA"}, {" | DT_EMISSAO=", "DT_EMISSAO"}, {" | DT_VENCIMENTO=", "DT_VENCIMENTO"},
    {" | VALOR=", "VALOR"}, {" | NUM_DOCUMENTO=", "NUM_DOCUMENTO"}, {" | DT_ULT_PAGTO=", "DT_ULT_PAGTO"}};
// The shorter text used when all the instalments of a receipt, an order or a service order are
// deleted by their document's number.
const QList<std::pair<const char*, const char*>> kTextoDocumento = {
    {"ID=", "ID"}, {" | NUM_NOTA =", "NUM_NOTA"}, {" | ID_TIPO_DOCUMENTO=", "ID_TIPO_DOCUMENTO"},
    {" | ID_CHEQUE_EXT=", "ID_CHEQUE_EXT"}, {" | ID_USUARIO=", "ID_USUARIO"}, {" | TIPO_LANCAMENTO=", "TIPO_LANCAMENTO"},
    {" | PARCELA=", "PARCELA"}, {" | DT_VENCIMENTO=", "DT_VENCIMENTO"}, {" | VALOR=", "VALOR"},
    {" | NUM_DOCUMENTO=", "NUM_DOCUMENTO"}};


// Selects the rows into `ds`, deletes them all, applies the deletion and then writes an
// audit row for each, in one transaction. 1: deleted; 0: nothing found; -1: failed.
// `tabelaPagamentos`/`colunaLancamento`: the payment rows of each deleted instalment
// (no foreign key takes them) are deleted in the same transaction.
int Exclui(TDMServer* server, TDMClientBase& modulo, TClientDataSet& ds, const SqlFragment& selecao,
           const QList<std::pair<const char*, const char*>>& partes, int usuario, const QString& tabelaLog,
           const QString& rotulo, const QString& tabelaPagamentos = QString(), const QString& colunaLancamento = QString())
{
    // The keys of the deleted rows, gathered while their log texts are made and used afterwards to
    // delete their payments. Both functions below hold the list through the shared pointer, so it
    // lives as long as either of them.
    auto chaves = std::make_shared<QList<std::pair<QVariant, QVariant>>>();
    ExclusaoAuditada e;
    e.texto = [&partes, chaves](TClientDataSet& d) {
        // The keys must be copied here, while the row can still be read. ID_EMPRESA is taken along
        // because the ID by itself could also match another company's payments.
        chaves->append({d.FieldByName(QStringLiteral("ID")).Value(), d.FieldByName(QStringLiteral("ID_EMPRESA")).Value()});
        return Texto(d, partes);
    };
    e.usuario = usuario;
    e.tabelaLog = tabelaLog;
    e.rotulo = rotulo;
    // Without a payments table no later step is set, and the deletion covers the selected rows
    // alone.
    if (!tabelaPagamentos.isEmpty())
        e.depois = [&modulo, chaves, tabelaPagamentos, colunaLancamento, rotulo] {
            // Stops at the first failure and returns false, so the failure reaches
            // ExcluiComAuditoria instead of being passed over.
            for (const auto& [id, empresa] : *chaves)
                if (!modulo.Executa(QStringLiteral("delete from %1 where %2 = ? and ID_EMPRESA = ?").arg(tabelaPagamentos, colunaLancamento),
                                    {id, empresa}, rotulo))
                    return false;
            return true;
        };
    return ExcluiComAuditoria(server, modulo, ds, selecao, e);
}

// Fixes the payments table and its column for the receivables, so the callers cannot forget them.
int ExcluiReceber(TDMServer* server, TDMClientBase& modulo, TClientDataSet& ds, const SqlFragment& selecao,
                  const QList<std::pair<const char*, const char*>>& partes, int usuario, const QString& tabelaLog,
                  const QString& rotulo)
{
    return Exclui(server, modulo, ds, selecao, partes, usuario, tabelaLog, rotulo, QStringLiteral("LANCAMENTO_A_RECEBER_PG"),
                  QStringLiteral("ID_LANCAMENTO_A_RECEBER"));
}

}  // namespace lancamentos_exclusao

namespace lexc = lancamentos_exclusao;

// Deletes one payable and logs it. The result is true for an actual deletion only: both "nothing
// found" (0) and "failed" (−1) become false, so the caller cannot tell them apart.
bool TDMClient2::ExcluirRegContasAPagar(int iID, int iID_Empresa, int iIDUsuario)
{
    // cdsExecSQL__ is shared by the module's routines. It is emptied first, so nothing that still
    // needs its rows may call this.
    TClientDataSet& ds = lc::Rascunho(*cdsExecSQL__);
    return lexc::Exclui(server_, *this, ds,
                        SqlFragment(QStringLiteral("select * from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = ?"),
                                    {iID, iID_Empresa}),
                        lexc::kTextoPagar, iIDUsuario, QStringLiteral("Contas a Pagar"),
                        QStringLiteral("Auxiliar Excluir Contas a Pagar"))
        == 1;
}

// Deletes one receivable of the given company together with its payments, and logs it with the
// fields of kTextoReceber. Not finding the row also gives false.
bool TDMClient2::ExcluirRegContasAReceber(int iID, int iID_Empresa, int iIDUsuario)
{
    TClientDataSet& ds = lc::Rascunho(*cdsExecSQL__);
    return lexc::ExcluiReceber(server_, *this, ds,
                        SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"),
                                    {iID, iID_Empresa}),
                        lexc::kTextoReceber, iIDUsuario, QStringLiteral("Contas a Receber"),
                        QStringLiteral("Auxiliar Excluir Contas a Receber"))
        == 1;
}

// Deletes a receivable by the same key, but with the log text made by TextoLogExclusao from the
// row instead of a fixed list of fields, and under a log name of its own. It fills the
// ExclusaoAuditada directly because Exclui works from such a list.
bool TDMClient2::ExcluirLancamento_A_Receber(int iID, int iID_Empresa, int iIDUsuario)
{
    ExclusaoAuditada e;
    e.texto = [](TClientDataSet& d) { return TextoLogExclusao(d); };
    e.usuario = iIDUsuario;
    e.tabelaLog = QStringLiteral("Lancamento_A_Receber");
    e.rotulo = QStringLiteral("Auxiliar Excluir Contas a Receber");
    e.rascunho = true;  // every column of the table, whatever the dataset held before
    return ExcluiComAuditoria(server_, *this, *cdsExecSQL__,
                              SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"),
                                          {iID, iID_Empresa}),
                              e)
        == 1;
}

// Deletes the instalments created by one receipt, with their payments and a log row for each.
// NUM_NOTA holds the numbers of different kinds of document, so the letter 'C' is needed to spare
// an order or a service order with the same number. The company is the module's current one.
bool TDMClient::ExcluirRegCupomAReceber(int iIDCupom, int iIDUsuario, int iIDCliente)
{
    SqlFragment sel(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and ID_EMPRESA = ? "
                                   "and TIPO_LANCAMENTO = 'C'"),
                    {iIDCupom, idEmpresa_DM});
    // A customer of 0 means any customer. The condition and its value are added together, which
    // keeps the values in step with the question marks.
    if (iIDCliente != 0) sel.andWhere(QStringLiteral("ID_CLIENTE = ?"), iIDCliente);
    TClientDataSet& ds = lc::Rascunho(*cdsAuxiliar__);
    return lexc::ExcluiReceber(server_, *this, ds, sel, lexc::kTextoDocumento, iIDUsuario, QStringLiteral("Lançamentos A Receber"),
                        QStringLiteral("Auxiliar Excluir Cupom Lançamentos a Receber"))
        == 1;
}

// The same for an order, letter 'P'. Here the customer is always part of the condition: 0 is
// compared as a value and does not mean any customer.
bool TDMClient::ExcluirRegPedidoAReceber(int iIDPedido, int iIDUsuario, int iIDCliente)
{
    const SqlFragment sel(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and ID_EMPRESA = ? "
                                         "and ID_CLIENTE = ? and TIPO_LANCAMENTO = 'P'"),
                          {iIDPedido, idEmpresa_DM, iIDCliente});
    TClientDataSet& ds = lc::Rascunho(*cdsAuxiliar__);
    return lexc::ExcluiReceber(server_, *this, ds, sel, lexc::kTextoDocumento, iIDUsuario, QStringLiteral("Lançamentos A Receber"),
                        QStringLiteral("Auxiliar Excluir Pedido Lançamentos a Receber"))
        == 1;
}

// The same for a service order, letter 'O', found by its number and the company without asking for
// the customer. The letter is written in the text, so the two bound values are the number and the
// company, in that order.
bool TDMClient::ExcluirRegOSAReceber(int iIDOS, int iIDUsuario)
{
    const SqlFragment sel(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and TIPO_LANCAMENTO = 'O' "
                                         "and ID_EMPRESA = ?"),
                          {iIDOS, idEmpresa_DM});
    TClientDataSet& ds = lc::Rascunho(*cdsAuxiliar__);
    return lexc::ExcluiReceber(server_, *this, ds, sel, lexc::kTextoDocumento, iIDUsuario, QStringLiteral("Lançamentos A Receber"),
                        QStringLiteral("Auxiliar Excluir OS Lançamentos a Receber"))
        == 1;
}
