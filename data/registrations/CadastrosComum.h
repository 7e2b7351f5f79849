// Pieces the registration routines of the client data modules share: read-only datasets
// that stand for SQL datasets, calculated fields placed after the key, the stored formats
// of CEP, CPF and CNPJ, and the check of table and column names a caller hands over.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"

namespace cadastros_comum {

// A read-only dataset `name` over the provider `providerName` of the server module.
inline TClientDataSet* DataSetSql(TDMServer* server, const QString& name, QObject* owner, const QString& providerName = QString())
{
    auto* ds = new TClientDataSet(name, owner);
    ds->SetProvider(server->Provider(providerName.isEmpty() ? name : providerName));
    return ds;
}

// A calculated field; the key field comes first, so the new-record handler, which gives the
// first field the generator's value, still finds the key there.
inline TField& Calculado(TClientDataSet& ds, const QString& nome, TFieldType tipo, int tamanho, const QString& chave = QStringLiteral("ID"))
{
    if (ds.FieldCount() == 0 && !chave.isEmpty()) ds.AddField(chave, TFieldType::ftUnknown);
    return ds.AddCalcField(nome, tipo, tamanho);
}

// The text of a field, empty when the dataset has no such field.
inline QString Texto(TClientDataSet& ds, const QString& campo)
{
    TField* f = ds.FindField(campo);
    return f ? f->AsString() : QString();
}

inline void DefineCalculado(TClientDataSet& ds, const QString& campo, const QVariant& valor)
{
    if (TField* f = ds.FindField(campo)) f->SetValue(valor);
}

// "Sim" for "S", "Não" otherwise.
inline QString SimNao(const QString& flag) { return flag.trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"); }
inline QString PessoaFisicaJuridica(const QString& pfpj)
{
    return pfpj.trimmed() == QLatin1String("F") ? QStringLiteral("P.Fisica") : QStringLiteral("P.Jurídica");
}

// The digits of `digitos` laid into `mascara`, where each '9' takes the next digit.
inline QString AplicaMascara(const QString& digitos, const QString& mascara)
{
    QString r;
    int i = 0;
    for (const QChar c : mascara) {
        if (c == QLatin1Char('9')) {
            if (i >= digitos.size()) break;
            r += digitos.at(i++);
        } else {
            r += c;
        }
    }
    return r;
}

// A CEP held as a number, written 99.999-999; a CEP that began with 0 gets its leading zeros
// back. No CEP (0, negative) or more than eight digits: empty.
inline QString CepImportado(int cep)
{
    if (cep <= 0 || cep > 99999999) return QString();
    return AplicaMascara(QString::number(cep).rightJustified(8, QLatin1Char('0')), QStringLiteral("99.999-999"));
}

// The document of an NF-e issuer (trimmed D): "F" below 12 characters, else "J"; the CPF masked
// when D has exactly 11 characters; the CNPJ masked when it has 12 or more (12 or 13 characters
// get their leading zeros back, as the number lost them; a longer text is kept, cut to the column).
struct DocumentoImportado {
    QString pfPj, cpf, cnpj;
};
inline DocumentoImportado DocumentoDoEmitente(const QString& cnpjCpf)
{
    const QString d = cnpjCpf.trimmed();
    DocumentoImportado r;
    r.pfPj = d.size() < 12 ? QStringLiteral("F") : QStringLiteral("J");
    if (d.size() == 11) r.cpf = AplicaMascara(d, QStringLiteral("999.999.999-99"));
    if (d.size() >= 12) {
        r.cnpj = d.size() <= 14 ? AplicaMascara(d.rightJustified(14, QLatin1Char('0')), QStringLiteral("99.999.999/9999-99"))
                                : d.left(18);
    }
    return r;
}

// ---- names of tables and columns handed over by a caller

inline bool NomeSimples(const QString& nome)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return ident.match(nome).hasMatch();
}

// The columns of `tabela` in the database (upper case); empty when the table does not exist.
inline QStringList ColunasDaTabela(QSqlDatabase db, const QString& tabela)
{
    QStringList r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? "
                                  "order by RDB$FIELD_POSITION")))
        return r;
    q.addBindValue(tabela);
    if (!q.exec()) return r;
    while (q.next()) r << q.value(0).toString().trimmed();
    return r;
}

}  // namespace cadastros_comum

namespace cadastros_comum {

// The first column of the first row of a query with bound values. True when the query ran (with
// or without a row: *valor null when none); false with the server's text in *erro.
inline bool ConsultaUnica(QSqlDatabase db, const QString& sql, const QVariantList& valores, QVariant* valor, QString* erro)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : valores) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
        ok = q.exec();
    }
    if (!ok) {
        const QString t = q.lastError().databaseText().trimmed();
        if (erro) *erro = t.isEmpty() ? q.lastError().text().trimmed() : t;
        return false;
    }
    if (valor) *valor = q.next() ? q.value(0) : QVariant();
    return true;
}

}  // namespace cadastros_comum
