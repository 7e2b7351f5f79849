/*
 * Fills selection lists from the database and answers whether a table or column exists. Each list
 * function builds a statement and hands it to consulta, which runs it on the main connection and
 * turns rows into items. Where a table or column may be absent from a database, the catalogue is
 * asked first through existe, so the statement names only what is there.
 */
#include "data/ListasConfiguracao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ListasConfiguracao {

namespace {

// Columns are read by position: the first is the id, the second the text, and a third, when
// selected, the extra. A new statement must keep that order. No server module or a failed
// statement gives an empty list, so an empty result alone does not mean the table has no rows.
std::vector<TItemLista> consulta(const QString& sql, const QVariantList& values, const QString& label)
{
    std::vector<TItemLista> out;
    if (!DMServer) return out;
    try {
        QSqlQuery q(DMServer->Conexao());
        q.setForwardOnly(true);
        // Qt reports failure by return value; throwing here brings both prepare and exec failures
        // to the one handler below, with the server's own text preferred over Qt's.
        if (!q.prepare(sql)) throw EDatabaseError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) throw EDatabaseError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
        // The column count is the same for all rows, so it is taken once, before the loop.
        const bool temExtra = q.record().count() > 2;
        while (q.next()) {
            TItemLista i;
            i.id = q.value(0);
            i.texto = q.value(1).toString().trimmed();
            if (temExtra) i.extra = q.value(2).toString().trimmed();
            out.push_back(i);
        }
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(label, e.message());
        out.clear();
    }
    return out;
}

// No message is shown: a statement that fails gives false, just like one that finds no row.
bool existe(const QString& sql, const QVariantList& values)
{
    if (!DMServer) return false;
    try {
        QSqlQuery q(DMServer->Conexao());
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        return q.exec() && q.next();
    } catch (const EKorva&) {
        return false;
    }
}

} // namespace

bool TabelaExiste(const QString& tabela)
{
    // Firebird stores unquoted names in capitals, and this comparison is case-sensitive, so "sat"
    // has to be sought as "SAT".
    return existe(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"), {tabela.toUpper()});
}

bool ColunaExiste(const QString& tabela, const QString& coluna)
{
    return existe(QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?"),
                  {tabela.toUpper(), coluna.toUpper()});
}

std::vector<TItemLista> Municipios()
{
    // A null NOMEACENTUADO falls back to NOME in both the shown text and the sort, keeping the two
    // in step.
    return consulta(QStringLiteral("select ID, coalesce(NOMEACENTUADO, NOME), UF from MUNICIPIO "
                                   "order by coalesce(NOMEACENTUADO, NOME)"),
                    {}, QStringLiteral("Localiza Município"));
}

std::vector<TItemLista> TiposCliente()
{
    return consulta(QStringLiteral("select ID, DESCRICAO from CLIENTETIPO order by DESCRICAO"), {},
                    QStringLiteral("Localiza Tipo de Cliente"));
}

std::vector<TItemLista> TiposFornecedor()
{
    return consulta(QStringLiteral("select ID, DESCRICAO from FORNECEDORTIPO order by DESCRICAO"), {},
                    QStringLiteral("Localiza Tipo de Fornecedor"));
}

std::vector<TItemLista> TiposDocumento()
{
    return consulta(QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO"), {},
                    QStringLiteral("Localiza Tipo de Documento"));
}

std::vector<TItemLista> RegioesVendedor(int idEmpresa)
{
    return consulta(QStringLiteral("select ID, DESCRICAO from VENDEDOR_REGIAO where ID_EMPRESA = ? order by DESCRICAO"), {idEmpresa},
                    QStringLiteral("Localiza Região do Vendedor"));
}

std::vector<TItemLista> CFOPs()
{
    // ID is selected twice because the code serves as both id and visible text; this leaves the
    // description in the third column, the extra.
    return consulta(QStringLiteral("select ID, ID as CODIGO, DESCRICAOLONGA from CFOP order by 1"), {}, QStringLiteral("Localiza CFOP"));
}

std::vector<TItemLista> PlanoContas(int idEmpresa)
{
    QString sql = QStringLiteral("select ID, DESCRICAO, CONTA from PLANO_CONTA where ID > 0");
    QVariantList values;
    // Naming a missing column would make the whole statement fail, so the company filter is added
    // only where the column exists. The placeholder and its value are added together because
    // binding is positional.
    if (ColunaExiste(QStringLiteral("PLANO_CONTA"), QStringLiteral("ID_EMPRESA"))) {
        sql += QStringLiteral(" and ID_EMPRESA = ?");
        values << idEmpresa;
    }
    sql += QStringLiteral(" order by DESCRICAO");
    return consulta(sql, values, QStringLiteral("Seleciona Plano de Contas"));
}

std::vector<TItemLista> EmpresasSMS()
{
    // Without this test a database lacking the table would show an SQL error instead of an empty
    // list.
    if (!TabelaExiste(QStringLiteral("EMPRESAS_SMS"))) return {};
    return consulta(QStringLiteral("select ID, NOME from EMPRESAS_SMS order by NOME"), {}, QStringLiteral("Localiza Empresas SMS"));
}

std::vector<TItemLista> ICMS()
{
    return consulta(QStringLiteral("select ID, PORCICMS from ICMS order by ID"), {}, QStringLiteral("Localiza ICMS"));
}

std::vector<TItemLista> EquipamentosSAT()
{
    if (!TabelaExiste(QStringLiteral("SAT"))) return {};
    return consulta(QStringLiteral("select ID, DESCRICAO from SAT order by DESCRICAO"), {}, QStringLiteral("Localiza Sat"));
}

std::vector<TItemLista> Vendedores(int idEmpresa)
{
    return consulta(QStringLiteral("select ID, NOME from VENDEDOR where ID_EMPRESA = ? order by NOME"), {idEmpresa},
                    QStringLiteral("Localiza Vendedor"));
}

std::vector<TItemLista> FormasPagamento(int idEmpresa, bool todasEmpresas)
{
    // In SQL, null <> 'S' is not true, so without coalesce the rows with a null TIPONOTA would
    // drop out.
    QString sql = QStringLiteral("select ID, DESCRICAO from FORMAPAGAMENTO where coalesce(TIPONOTA, '') <> 'S'");
    QVariantList values;
    if (ColunaExiste(QStringLiteral("FORMAPAGAMENTO"), QStringLiteral("ATIVO"))) sql += QStringLiteral(" and ATIVO = 'S'");
    // For company 3 the statement gains one placeholder and values holds 3; with todasEmpresas
    // both stay out and idEmpresa is ignored.
    if (!todasEmpresas) {
        sql += QStringLiteral(" and ID_EMPRESA = ?");
        values << idEmpresa;
    }
    sql += QStringLiteral(" order by DESCRICAO");
    return consulta(sql, values, QStringLiteral("Localiza Forma de Pagamento"));
}

} // namespace ListasConfiguracao
