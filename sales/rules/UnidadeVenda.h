// The statements of a sale's closing and reopening (receipts, service orders): values
// always bound, errors raised as EDatabaseError (CaixaDia::EConflito for a row another
// station holds), and the unit that runs them, all or nothing.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <functional>

#include "data/Transacao.h"
#include "data/finance/CaixaDia.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"

namespace UnidadeVenda {

// Writes one audit row (action letter, table, text); false when it could not be written.
using Auditoria = std::function<bool(const QString& acao, const QString& tabela, const QString& texto)>;

[[noreturn]] void Falha(const QSqlQuery& q);

// Runs one statement with its values on `q`; the rows it changed.
int Executa(QSqlQuery& q, const QString& sql, const QVariantList& valores);
int Executa(QSqlDatabase db, const QString& sql, const QVariantList& valores);

Money Dinheiro(const QVariant& v);
inline QString Sql2(Money m) { return m.toSqlText(2); }

// One audit row, when there is a writer; a row that cannot be written undoes the unit.
void Audita(const Auditoria& a, const QString& acao, const QString& tabela, const QString& texto);

// Every column of the rows selected, as "NAME:value | " texts (the "D" audit rows).
QStringList TextosDasLinhas(QSqlDatabase db, const QString& sql, const QVariantList& valores);

// The unit: joined to the caller's transaction, or in its own tried again from the start
// while another station holds a row it needs. `documento` names the document in the
// message of a conflict that does not go away ("deste cupom").
template <class F>
auto EmUnidade(QSqlDatabase db, const QString& documento, F&& trabalho) -> decltype(trabalho())
{
    constexpr int kTentativas = 8;
    const bool junta = TTransacao::Ativa(db);
    for (int tentativa = 1;; ++tentativa) {
        TTransacao t(db);
        try {
            auto r = trabalho();
            t.Commit();
            return r;
        } catch (const CaixaDia::EConflito& e) {
            t.Rollback();
            if (junta || tentativa >= kTentativas)
                throw EDatabaseError(QStringLiteral("Atenção... Um registro %1 está sendo alterado em outra estação. "
                                                    "Tente a operação novamente.\n")
                                             .arg(documento)
                                         + e.message(),
                                     e.nativeCode());
            QThread::msleep(unsigned(20 * tentativa));
        }
    }
}

}  // namespace UnidadeVenda
