#include "data/ErroBanco.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <vector>

#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"

namespace erro_banco {

using ErroBanco::Tipo;

bool contem(const QString& t, const char* parte) { return t.contains(QLatin1String(parte), Qt::CaseInsensitive); }

// The kind told by the engine's text alone.
Tipo peloTexto(const QString& t)
{
    if (contem(t, "deadlock") || contem(t, "lock conflict") || contem(t, "update conflicts")
        || contem(t, "concurrent transaction"))
        return Tipo::Conflito;
    if (contem(t, "violation of PRIMARY or UNIQUE KEY constraint") || contem(t, "attempt to store duplicate value"))
        return Tipo::ChaveDuplicada;
    if (contem(t, "violation of FOREIGN KEY constraint")) return Tipo::ChaveEstrangeira;
    if (contem(t, "string right truncation")) return Tipo::TextoLongo;
    if (contem(t, "numeric value is out of range") || contem(t, "numeric overflow, or string truncation - numeric"))
        return Tipo::ValorGrande;
    if (contem(t, "validation error for column") && contem(t, "null")) return Tipo::CampoObrigatorio;
    return Tipo::Outro;
}

// The kind told by the native code alone (SQLCODE as the driver gives it, or the engine's
// status code); Outro when the code does not tell it by itself.
Tipo peloCodigo(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty()) return Tipo::Outro;
    static const QStringList conflito = {QStringLiteral("-913"), QStringLiteral("335544336"), QStringLiteral("335544345"),
                                         QStringLiteral("335544451"), QStringLiteral("335544878")};
    if (conflito.contains(c)) return Tipo::Conflito;
    if (c == QLatin1String("-803") || c == QLatin1String("335544665") || c == QLatin1String("335544349"))
        return Tipo::ChaveDuplicada;
    if (c == QLatin1String("-530") || c == QLatin1String("335544466")) return Tipo::ChaveEstrangeira;
    if (c == QLatin1String("-625") || c == QLatin1String("335544347")) return Tipo::CampoObrigatorio;
    return Tipo::Outro;
}

// A table or column name as a user reads it: "LANCAMENTO_A_RECEBER" -> "Lancamento a receber".
QString emPalavras(const QString& nome)
{
    QString t = nome.trimmed();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    t = t.simplified().toLower();
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

QString capturado(const QString& texto, const QString& padrao, int grupo = 1)
{
    const QRegularExpression re(padrao, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(texto);
    return m.hasMatch() ? m.captured(grupo) : QString();
}

// The key values of "Problematic key value is ("A" = 1, "B" = 'x')" as "A = 1, B = 'x'".
QString valoresDaChave(const QString& texto)
{
    QString v = capturado(texto, QStringLiteral("Problematic key value is \\((.*)\\)"));
    v.remove(QLatin1Char('"'));
    return v.trimmed();
}

// The table of a unique index, read from the catalogue on the main connection (empty when it
// cannot be told: another thread, no connection, no such index).
QString tabelaDoIndice(const QString& indice)
{
    if (indice.isEmpty() || !DMServer || QThread::currentThread() != QCoreApplication::instance()->thread()) return QString();
    try {
        QSqlQuery q(DMServer->Conexao());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$INDICES where RDB$INDEX_NAME = ?")))
            return QString();
        q.addBindValue(indice);
        if (!q.exec() || !q.next()) return QString();
        return q.value(0).toString().trimmed();
    } catch (const std::exception&) {
        return QString();
    }
}

// The field of `ds` whose new text is longer than it holds (`limite` characters when the
// engine told it, else the field's size).
const TField* campoLongo(const TClientDataSet* dsConst, int limite)
{
    if (!dsConst) return nullptr;
    auto* ds = const_cast<TClientDataSet*>(dsConst);
    for (const TClientDataSet::Row& r : ds->RowsForApply()) {
        if (r.status != TUpdateStatus::usInserted && r.status != TUpdateStatus::usModified) continue;
        for (int i = 0; i < ds->FieldCount() && i < r.values.size(); ++i) {
            const TField& f = ds->Fields(i);
            if (f.Calculated() || (f.DataType() != TFieldType::ftString && f.DataType() != TFieldType::ftMemo)) continue;
            const QVariant& v = r.values[i];
            if (!v.isValid() || v.isNull()) continue;
            // The engine tells how much the column holds; the field's own size otherwise.
            if (limite > 0 && f.Size() > 0 && f.Size() != limite) continue;
            const int cabe = limite > 0 ? limite : f.Size();
            if (cabe > 0 && v.toString().size() > cabe) return &f;
        }
    }
    return nullptr;
}

QString traduz(Tipo tipo, const QString& motor, const TClientDataSet* ds)
{
    switch (tipo) {
    case Tipo::Conflito:
        return QStringLiteral("Atenção... Este registro foi alterado ou está em uso em outra estação; "
                              "confira e repita a operação.");
    case Tipo::TextoLongo: {
        const int limite = capturado(motor, QStringLiteral("expected length (\\d+)")).toInt();
        const TField* f = campoLongo(ds, limite);
        const int cabe = limite > 0 ? limite : (f ? f->Size() : 0);
        QString t = f ? QStringLiteral("Atenção... O texto do campo \"%1\" é maior do que o campo comporta").arg(f->DisplayLabel())
                      : QStringLiteral("Atenção... Um texto é maior do que o campo comporta");
        if (cabe > 0) t += QStringLiteral(" (no máximo %1 caracteres)").arg(cabe);
        return t + QStringLiteral("; encurte o texto e repita a operação.");
    }
    case Tipo::ValorGrande:
        return QStringLiteral("Atenção... Um valor é maior do que o campo comporta; confira os valores e repita a operação.");
    case Tipo::ChaveDuplicada: {
        const QString restricao = capturado(motor, QStringLiteral("constraint \"([^\"]+)\""));
        const QString indice = capturado(motor, QStringLiteral("unique index \"([^\"]+)\""));
        QString tabela = capturado(motor, QStringLiteral("on table \"([^\"]+)\""));
        if (tabela.isEmpty()) tabela = tabelaDoIndice(indice);
        const QString chave = valoresDaChave(motor);
        QString t = QStringLiteral("Atenção... Registro duplicado: já existe");
        if (!tabela.isEmpty()) t += QStringLiteral(" em \"%1\"").arg(emPalavras(tabela));
        t += chave.isEmpty() ? QStringLiteral(" um registro com os mesmos dados")
                             : QStringLiteral(" um registro com %1").arg(chave);
        const QString nome = restricao.isEmpty() ? indice : restricao;
        if (!nome.isEmpty())
            t += tabela.isEmpty() ? QStringLiteral(" (chave %1)").arg(nome)
                                  : QStringLiteral(" (chave %1 da tabela %2)").arg(nome, tabela);
        return t + QStringLiteral(".");
    }
    case Tipo::ChaveEstrangeira: {
        const QString restricao = capturado(motor, QStringLiteral("constraint \"([^\"]+)\""));
        const QString tabela = capturado(motor, QStringLiteral("on table \"([^\"]+)\""));
        const QString chave = valoresDaChave(motor);
        const QString onde = tabela.isEmpty() ? QStringLiteral("outra tabela") : QStringLiteral("\"%1\"").arg(emPalavras(tabela));
        const QString ref = restricao.isEmpty() ? QString()
                          : tabela.isEmpty()    ? QStringLiteral(" (chave %1)").arg(restricao)
                                                : QStringLiteral(" (chave %1 da tabela %2)").arg(restricao, tabela);
        if (contem(motor, "references are present"))
            return QStringLiteral("Atenção... Este registro não pode ser excluído nem alterado: há registros em %1 que "
                                  "dependem dele%2%3.")
                .arg(onde, chave.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(chave), ref);
        return QStringLiteral("Atenção... O registro de %1 aponta para um registro que não existe%2%3; confira os dados.")
            .arg(onde, chave.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(chave), ref);
    }
    case Tipo::CampoObrigatorio: {
        const QString tabela = capturado(motor, QStringLiteral("column \"([^\"]+)\"\\.\"([^\"]+)\""), 1);
        QString coluna = capturado(motor, QStringLiteral("column \"([^\"]+)\"\\.\"([^\"]+)\""), 2);
        if (coluna.isEmpty()) coluna = capturado(motor, QStringLiteral("column \"?([A-Za-z0-9_$]+)"));
        if (coluna.isEmpty()) return QStringLiteral("Atenção... Um campo obrigatório não foi preenchido.");
        QString t = QStringLiteral("Atenção... O campo \"%1\"").arg(emPalavras(coluna));
        if (!tabela.isEmpty()) t += QStringLiteral(" de \"%1\"").arg(emPalavras(tabela));
        return t + QStringLiteral(" precisa ser preenchido.");
    }
    case Tipo::Outro:
        break;
    }
    return motor;
}

}  // namespace erro_banco

namespace ErroBanco {

Tipo Classifica(const QString& textoMotor, const QString& codigoNativo)
{
    const Tipo porCodigo = erro_banco::peloCodigo(codigoNativo);
    return porCodigo != Tipo::Outro ? porCodigo : erro_banco::peloTexto(textoMotor);
}

bool EhConflito(const QString& textoMotor, const QString& codigoNativo)
{
    return erro_banco::peloCodigo(codigoNativo) == Tipo::Conflito || erro_banco::peloTexto(textoMotor) == Tipo::Conflito;
}

QString ParaUsuario(const QString& texto, const QString& codigoNativo, const TClientDataSet* ds)
{
    // The engine's text fills a line of the message (after the program's own lines); lines
    // end at a line feed or a carriage return, which are kept.
    QStringList linhas;
    QString quebras;  // the break after each line (none after the last)
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('\n') && texto[i] != QLatin1Char('\r')) continue;
        linhas << texto.mid(inicio, i - inicio);
        quebras += texto[i];
        inicio = i + 1;
    }
    linhas << texto.mid(inicio);
    bool traduziu = false;
    std::vector<bool> repetida(size_t(linhas.size()), false);
    QString anterior;  // the last line told in Portuguese: an engine text in several lines is told once
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Tipo tipo = erro_banco::peloTexto(linhas[i]);
        if (tipo == Tipo::Outro) continue;
        Registra(linhas[i].trimmed(), codigoNativo);
        const QString traduzida = erro_banco::traduz(tipo, linhas[i], ds);
        repetida[size_t(i)] = traduzida == anterior;
        linhas[i] = traduzida;
        anterior = traduzida;
        traduziu = true;
    }
    if (!traduziu) {
        // An engine message in other words: the code alone tells it; its text is the last line,
        // unless that line is the program's own (its messages begin "Atenção").
        const Tipo tipo = erro_banco::peloCodigo(codigoNativo);
        for (qsizetype i = linhas.size() - 1; tipo != Tipo::Outro && i >= 0; --i) {
            if (linhas[i].trimmed().isEmpty()) continue;
            if (linhas[i].trimmed().startsWith(QStringLiteral("Atenção"))) break;
            Registra(linhas[i].trimmed(), codigoNativo);
            linhas[i] = erro_banco::traduz(tipo, linhas[i], ds);
            break;
        }
    }
    QString r;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        // A repeated line goes with the break before it (the first line is never one).
        if (repetida[size_t(i)]) continue;
        if (i > 0) r += quebras[i - 1];
        r += linhas[i];
    }
    return r;
}

QString ParaUsuario(const std::exception& e, const TClientDataSet* ds)
{
    if (dynamic_cast<const EAbort*>(&e)) return QString();
    if (const auto* b = dynamic_cast<const EDatabaseError*>(&e)) return ParaUsuario(b->message(), b->nativeCode(), ds);
    if (const auto* k = dynamic_cast<const EKorva*>(&e)) return ParaUsuario(k->message(), QString(), ds);
    return ParaUsuario(QString::fromUtf8(e.what()), QString(), ds);
}

QString ArquivoLog() { return ProgramFile(QStringLiteral("KorvaErros.log")); }

void Registra(const QString& textoMotor, const QString& codigoNativo)
{
    // The log keeps its last few megabytes: a full one becomes "KorvaErros.log.old".
    constexpr qint64 kTamanhoMaximoLog = 2 * 1024 * 1024;
    const QString arquivo = ArquivoLog();
    if (QFileInfo(arquivo).size() > kTamanhoMaximoLog) {
        QFile::remove(arquivo + QStringLiteral(".old"));
        QFile::rename(arquivo, arquivo + QStringLiteral(".old"));
    }
    QFile f(arquivo);
    if (!OpenPrivateFile(f, QIODevice::Append | QIODevice::Text)) return;
    QString linha = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!codigoNativo.trimmed().isEmpty()) linha += QStringLiteral(" [%1]").arg(codigoNativo.trimmed());
    linha += QStringLiteral(" ") + textoMotor + QLatin1Char('\n');
    f.write(linha.toUtf8());
}

}  // namespace ErroBanco
