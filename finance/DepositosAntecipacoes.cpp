#include "finance/DepositosAntecipacoes.h"
#include "data/ErroBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdlib>

#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

namespace DepositosAntecipacoes {

std::function<void(int)> antesDeCadaLinha;

}  // namespace DepositosAntecipacoes

namespace depositosantecipacoes_impl {

int EmpresaDA() { return DMClient ? DMClient->idEmpresa_DM : 0; }
int UsuarioDA() { return DMClient ? DMClient->IDUsuario : 0; }

// A statement prepared once and run for every row of the operation.
class ComandoDA {
public:
    explicit ComandoDA(const QString& sql) : q_(DMServer->Conexao())
    {
        q_.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q_.prepare(sql)) throw EDatabaseError(q_.lastError().text());
    }
    // Runs with the values; the number of rows touched. Raises on a database error.
    int roda(const QVariantList& valores)
    {
        for (int i = 0; i < valores.size(); ++i) q_.bindValue(i, valores[i]);
        if (!q_.exec()) throw EDatabaseError(q_.lastError().text());
        return q_.numRowsAffected();
    }
    QSqlQuery& q() { return q_; }

private:
    QSqlQuery q_;
};

QString SqlDA(Money m) { return m.roundedHalfUp(2).toSqlText(2); }

// The current row of a query as "NAME:value | " pairs: the audit text of a deletion.
QString TextoDaLinhaDA(QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    QString texto;
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        QString s;
        if (v.metaType().id() == QMetaType::QDate) s = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (v.metaType().id() == QMetaType::QByteArray) s = QString::fromUtf8(v.toByteArray());
        else s = v.toString();
        texto += r.fieldName(i) + QStringLiteral(":") + s + QStringLiteral(" | ");
    }
    return texto;
}

void FalhaGravacaoDA(const QString& erro)
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Erro ao gravar Antecipação : \n") + erro);
}

// A document no longer in the state the operation needs (changed at another station).
class EDocumentoAlteradoDA : public EDatabaseError {
public:
    EDocumentoAlteradoDA() : EDatabaseError(QStringLiteral("Documento alterado em outra estação.")) {}
};

// The conditions of a received cheque still free for a deposit or an anticipation, and of a
// title still free for an anticipation: what the lists of the operations show.
const QString kChequeLivreDA = QStringLiteral(
    " and coalesce(CH_REPASSADO, 'N') <> 'S' and coalesce(CH_DEVOLVIDO, 'N') <> 'S'"
    " and coalesce(CH_DEPOSITADO, 'N') <> 'S' and coalesce(CH_ANTECIPADO, 'N') <> 'S'");
const QString kTituloLivreDA = QStringLiteral(
    " and coalesce(ANTECIPADO, 'N') <> 'S' and (coalesce(VALOR, 0) + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0)"
    " - coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0)) > 0");

// Writes one detail row per document and sets its flag, all in one transaction; `flag` is
// the conditioned update of the document (one row, or the document was changed elsewhere).
// `linha` gives the values of the insert for the document.
bool GravaOperacaoDA(const QList<int>& ids, const QString& insert, const QString& flag,
                     const std::function<QVariantList(int)>& linha)
{
    try {
        TTransacao t(DMServer);
        ComandoDA ins(insert);
        ComandoDA upd(flag);
        for (int i = 0; i < ids.size(); ++i) {
            if (DepositosAntecipacoes::antesDeCadaLinha) DepositosAntecipacoes::antesDeCadaLinha(i);
            // The flag first, under the condition that lets the document in: one another station
            // deposited, anticipated, paid or put in a batch since the list was read is not taken.
            if (upd.roda({ids[i], EmpresaDA()}) != 1) throw EDocumentoAlteradoDA();
            ins.roda(linha(ids[i]));
        }
        t.Commit();
        return true;
    } catch (const EDocumentoAlteradoDA&) {
        BringApplicationToFront();
        ShowMessage(DepositosAntecipacoes::TextoOperacaoAlterada());
    } catch (const EKorva& e) {
        FalhaGravacaoDA(ErroBanco::ParaUsuario(e));
    } catch (const std::exception& e) {
        FalhaGravacaoDA(ErroBanco::ParaUsuario(e));
    }
    return false;
}

// For each document: its row read for the audit text, deleted, the audit row, the flag
// back to 'N'. One transaction for all.
int EstornaDA(const QList<int>& ids, const QString& tabela, const QString& colunaId, const QString& tabelaLog,
              const QString& flag)
{
    try {
        TTransacao t(DMServer);
        ComandoDA sel(QStringLiteral("select * from %1 where %2 = ? and ID_EMPRESA = ?").arg(tabela, colunaId));
        ComandoDA del(QStringLiteral("delete from %1 where %2 = ? and ID_EMPRESA = ?").arg(tabela, colunaId));
        ComandoDA upd(flag);
        int feitos = 0;
        for (int i = 0; i < ids.size(); ++i) {
            if (DepositosAntecipacoes::antesDeCadaLinha) DepositosAntecipacoes::antesDeCadaLinha(i);
            sel.roda({ids[i], EmpresaDA()});
            if (!sel.q().next()) continue;  // already reversed elsewhere
            const QString texto = TextoDaLinhaDA(sel.q());
            sel.q().finish();
            if (del.roda({ids[i], EmpresaDA()}) < 1) throw EDatabaseError(QStringLiteral("Registro não excluído."));
            GravaLogDaUnidade(UsuarioDA(), QStringLiteral("D"), tabelaLog, Clock::Now(), texto);
            upd.roda({ids[i], EmpresaDA()});
            ++feitos;
        }
        t.Commit();
        return feitos;
    } catch (const EKorva&) {
    } catch (const std::exception&) {
    }
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nProblemas ao Estornar o Item selecionado.\nContate o Administrador do Sistema."));
    return -1;
}

// Due dates of the documents, read once for the whole list.
QHash<int, QPair<QDate, Money>> VencimentosDA(const QString& sql, const QList<int>& ids)
{
    QHash<int, QPair<QDate, Money>> r;
    ComandoDA q(sql);
    for (int id : ids) {
        q.roda({id, EmpresaDA()});
        if (q.q().next())
            r.insert(id, {q.q().value(0).toDate(), Money::parse(q.q().value(1).toString())});
        q.q().finish();
    }
    return r;
}

}  // namespace depositosantecipacoes_impl

namespace DepositosAntecipacoes {

namespace da = depositosantecipacoes_impl;

Money Juros(Money valor, Money taxaMensal, int dias)
{
    const long long d = std::llabs((long long)dias);
    // valor × taxa is exact at four places; one division at the end.
    return valor.mul(taxaMensal).mul(d).div(Money(3000)).roundedHalfUp(2);
}

int FaixaPrazo(int prazo)
{
    if (prazo < 31) return 0;
    if (prazo >= 211) return 7;
    return (prazo - 1) / 30;  // 31..60 → 1, ..., 181..210 → 6
}

void SomaNaFaixa(SomaFaixas& somas, int prazo, Money valor) { somas[FaixaPrazo(prazo)] += valor; }

Money Desagio(Money bruto, Money liquido)
{
    if (bruto <= Money()) return Money();
    return (Money(100) - liquido.div(bruto, Rounding::HalfAwayFromZero).mul(100)).roundedHalfUp(2);
}

QString TextoDesagioMedio(Money somaBruto, Money somaLiquido)
{
    if (somaBruto <= Money()) return QStringLiteral("0...");
    return FormatCurr(QStringLiteral("0.00"), Desagio(somaBruto, somaLiquido)) + QStringLiteral(" %");
}

bool DepositaCheques(const QList<int>& cheques, int idBancoConta, const QDate& data)
{
    return da::GravaOperacaoDA(
        cheques,
        QStringLiteral("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, "
                       "DATA_DEPOSITO) values (?, ?, ?, ?, ?)"),
        QStringLiteral("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = ? and ID_EMPRESA = ?") + da::kChequeLivreDA,
        [&](int id) { return QVariantList{id, da::EmpresaDA(), da::UsuarioDA(), idBancoConta, data}; });
}

bool AntecipaCheques(const QList<int>& cheques, int idBancoConta, const QDate& data, Money taxaMensal)
{
    QHash<int, QPair<QDate, Money>> venc;
    try {
        venc = da::VencimentosDA(QStringLiteral("select VENCIMENTO, VALOR from CHEQUE_EXTERNO where ID = ? and ID_EMPRESA = ?"),
                                 cheques);
    } catch (const EKorva& e) {
        da::FalhaGravacaoDA(ErroBanco::ParaUsuario(e));
        return false;
    }
    return da::GravaOperacaoDA(
        cheques,
        QStringLiteral("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, "
                       "DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS) values (?, ?, ?, ?, ?, ?, ?, ?)"),
        QStringLiteral("update CHEQUE_EXTERNO set CH_ANTECIPADO = 'S' where ID = ? and ID_EMPRESA = ?") + da::kChequeLivreDA,
        [&](int id) {
            const auto v = venc.value(id);
            const int dias = v.first.isValid() ? int(data.daysTo(v.first)) : 0;
            return QVariantList{id, da::EmpresaDA(), da::UsuarioDA(), idBancoConta, data, dias, da::SqlDA(taxaMensal),
                                da::SqlDA(Juros(v.second, taxaMensal, dias))};
        });
}

int EstornaDepositos(const QList<int>& cheques)
{
    return da::EstornaDA(cheques, QStringLiteral("CHEQUE_EXTERNO_DEPOSITADO"), QStringLiteral("ID_CHEQUE_EXTERNO"),
                         QStringLiteral("Cheque Externo Depositado"),
                         QStringLiteral("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'N' where ID = ? and ID_EMPRESA = ?"));
}

int EstornaAntecipacoesCheques(const QList<int>& cheques)
{
    return da::EstornaDA(cheques, QStringLiteral("CHEQUE_EXTERNO_ANTECIPADO"), QStringLiteral("ID_CHEQUE_EXTERNO"),
                         QStringLiteral("Cheque Externo Antecipado"),
                         QStringLiteral("update CHEQUE_EXTERNO set CH_ANTECIPADO = 'N' where ID = ? and ID_EMPRESA = ?"));
}

bool AntecipaTitulos(const QList<int>& titulos, int idBancoConta, const QDate& data, Money taxaMensal)
{
    // What each title still owes: the bank advances that, and charges its interest on it.
    QHash<int, QPair<QDate, Money>> venc;
    try {
        venc = da::VencimentosDA(
            QStringLiteral("select DT_VENCIMENTO, cast(VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) "
                           "+ coalesce(TOTAL_HONORARIOS, 0) + coalesce(TOTAL_OUTROS, 0) - coalesce(TOTAL_DESCONTO, 0) "
                           "- coalesce(TOTAL_PAGO, 0) as varchar(30)) from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"),
            titulos);
    } catch (const EKorva& e) {
        da::FalhaGravacaoDA(ErroBanco::ParaUsuario(e));
        return false;
    }
    return da::GravaOperacaoDA(
        titulos,
        QStringLiteral("insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_USUARIO, "
                       "ID_BANCO_CONTA, DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS, VALOR_TITULO) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QStringLiteral("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ? and ID_EMPRESA = ?") + da::kTituloLivreDA,
        [&](int id) {
            const auto v = venc.value(id);
            const int dias = v.first.isValid() ? int(data.daysTo(v.first)) : 0;
            return QVariantList{id, da::EmpresaDA(), da::UsuarioDA(), idBancoConta, data, dias, da::SqlDA(taxaMensal),
                                da::SqlDA(Juros(v.second, taxaMensal, dias)), da::SqlDA(v.second)};
        });
}

int EstornaTitulos(const QList<int>& titulos)
{
    return da::EstornaDA(titulos, QStringLiteral("LANCAMENTO_A_RECEBER_ANTECIPADO"), QStringLiteral("ID_LANCAMENTO_A_RECEBER"),
                         QStringLiteral("Titulo Bancário Antecipado"),
                         QStringLiteral("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'N' where ID = ? and ID_EMPRESA = ?"));
}

}  // namespace DepositosAntecipacoes
