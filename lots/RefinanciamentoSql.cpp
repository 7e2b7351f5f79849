#include "lots/RefinanciamentoSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetProvider.h"
#include "platform/Exceptions.h"

namespace refinanciamento_sql {

namespace {

QString textoErro(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

void prepara(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw EDatabaseError(textoErro(q.lastError()), q.lastError().nativeErrorCode());
    for (const QVariant& v : values) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
    if (!q.exec()) throw EDatabaseError(textoErro(q.lastError()), q.lastError().nativeErrorCode());
}

}  // namespace

void Executa(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(DMServer->Conexao());
    prepara(q, sql, values);
}

int InsereComId(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(DMServer->Conexao());
    prepara(q, sql, values);
    if (!q.next() || q.value(0).isNull()) throw EDatabaseError(QStringLiteral("A inclusão não devolveu seu identificador."));
    const int id = q.value(0).toInt();
    q.finish();
    return id;
}

std::vector<Linha> Consulta(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(DMServer->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    prepara(q, sql, values);
    std::vector<Linha> linhas;
    while (q.next()) {
        Linha l;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) l.insert(r.fieldName(i).toUpper(), q.value(i));
        linhas.push_back(l);
    }
    return linhas;
}

const QStringList& ColunasBackup()
{
    static const QStringList l = {
        "ID_EMPRESA", "ID_CLIENTE", "ID_TIPO_DOCUMENTO", "ID_CHEQUE_EXT", "ID_VENDEDOR", "ID_USUARIO", "TIPO_LANCAMENTO", "NUM_NOTA",
        "PARCELA", "PARCELA_DE", "DT_EMISSAO", "DT_VENCIMENTO", "VALOR", "NUM_DOCUMENTO", "OBS", "TOTAL_DESCONTO", "TOTAL_JUROS",
        "TOTAL_MULTA", "TOTAL_OUTROS", "TOTAL_PAGO", "QTD_PAGTOS", "DT_ULT_PAGTO", "ANTECIPADO", "DIAS_PG", "INDICE_REAJUSTE",
        "VALOR_ORIGINAL", "IND_QUITADO", "MES_ANO_REAJUSTE", "GEROUBOLETO", "TITULOENVIADO", "ID_BANCO_CONTA", "DATA_ENVIO",
        "NOSSONUMERO", "NUMARQREMESSA", "DATADEFINIUTITULO", "LT_ENTRADA", "LT_REAJUSTE_IGPM"};
    return l;
}

std::vector<Linha> LinhasDaLista(TClientDataSet& lista)
{
    std::vector<Linha> linhas;
    if (!lista.Active()) return linhas;
    const TBookmark marca = lista.GetBookmark();
    for (lista.First(); !lista.Eof(); lista.Next()) {
        Linha l;
        l.insert(QStringLiteral("ID"), lista.FieldByName(QStringLiteral("ID")).Value());
        for (const QString& c : ColunasBackup())
            if (TField* f = lista.FindField(c)) {
                // Money columns travel as exact text.
                const QVariant v = f->Value();
                l.insert(c, v.metaType() == QMetaType::fromType<Money>() ? QVariant(v.value<Money>().toSqlText(4)) : v);
            }
        linhas.push_back(l);
    }
    if (marca && lista.BookmarkValid(marca)) lista.GotoBookmark(marca);
    return linhas;
}

void GravaBackup(const std::vector<Linha>& linhas, int idRefinanciamento)
{
    for (const Linha& l : linhas) {
        QStringList colunas{QStringLiteral("ID_LANCTO"), QStringLiteral("ID_REFINANCIAMENTO")};
        QVariantList valores{l.value(QStringLiteral("ID")), idRefinanciamento};
        for (const QString& c : ColunasBackup())
            if (l.contains(c)) {
                colunas << c;
                valores << l.value(c);
            }
        QStringList marcas;
        for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
        Executa(QStringLiteral("insert into LANCTO_A_REC_REFINAN (%1) values (%2)").arg(colunas.join(QStringLiteral(", ")),
                                                                                       marcas.join(QStringLiteral(", "))),
                valores);
    }
}

void VinculaLote(int idEmpresa, int idLote, int idEmpreendimento, int idLancamento)
{
    if (idLote <= 0 || idEmpreendimento <= 0) return;
    Executa(QStringLiteral("update or insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, ID_EMPREENDIMENTO, "
                           "ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (?, ?, ?, ?, ?) matching (ID_EMPRESA, ID_LOTE, "
                           "ID_EMPREENDIMENTO, ID_LANCAMENTO_A_RECEBER)"),
            {idEmpresa, idLote, idEmpreendimento, idLancamento, Clock::Now()});
}

}  // namespace refinanciamento_sql
