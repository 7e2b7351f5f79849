// What the deposit and anticipation tests share: the received-cheque fixture, a driver for
// the operation header dialog (the net typed, then Gravar or Cancelar) and readers of the
// stored header and detail rows.
#pragma once

#include "tests/finance/ChequesRecebidosFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "finance/DepositosAntecipacoes.h"
#include "finance/uAntecipacaoRecebeiveis.h"
#include "platform/Exceptions.h"

namespace depositos_teste {

using namespace cheques_recebidos_teste;

class DepositosTest : public ChequesRecebidosTest {
protected:
    void SetUp() override
    {
        ChequesRecebidosTest::SetUp();
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* a = qobject_cast<TfAntecipacaoRecebeiveis*>(d)) return cabecalho(*a);
            return conduz(d);
        };
    }
    void TearDown() override
    {
        DepositosAntecipacoes::antesDeCadaLinha = {};
        ChequesRecebidosTest::TearDown();
    }

    // What the header dialog showed when it opened.
    struct Visto {
        bool inserir = false;
        QString mensagem, bruto, liquido, calculado, conta;
        int plano = 0;
    };
    std::vector<Visto> vistos;
    std::optional<QString> liquidoDigitado;  // the net typed; none: kept as proposed
    bool cancelaCabecalho = false;
    QStringList recusasCabecalho;  // messages shown while the dialog was open
    std::function<void()> antesDeGravarCabecalho;  // another station, before "Gravar"

    int cabecalho(TfAntecipacaoRecebeiveis& a)
    {
        a.show();
        QCoreApplication::processEvents();
        vistos.push_back({a.bInserir, a.LMensagem->text(), a.edtValorBruto->text(), a.edtValorLiquido->text(),
                          a.edtValorLiquidoCalculado->text(), a.lbConta->text(), a.cboPlanoContas->currentData().toInt()});
        if (cancelaCabecalho) { a.bbCancelar->click(); return 2; }
        if (a.cboPlanoContas->currentIndex() <= 0) a.cboPlanoContas->setCurrentIndex(a.cboPlanoContas->findData(5));
        if (liquidoDigitado) a.edtValorLiquido->setText(*liquidoDigitado);
        const size_t antes = dialogs->shown.size();
        if (antesDeGravarCabecalho) antesDeGravarCabecalho();
        a.bbGravar->click();
        for (size_t i = antes; i < dialogs->shown.size(); ++i) recusasCabecalho << dialogs->shown[i].text;
        if (a.isVisible()) a.bbCancelar->click();  // refused: the test leaves it
        return a.bConfirmar ? 1 : 2;
    }

    int cabecalhos(const QString& tipo)
    {
        return value("select count(*) from ANTECIPACAO_RECEBIVEIS where TIPO_RECEBIVEL = ?", {tipo}).toInt();
    }
    QString liquidoGuardado(const QString& tipo)
    {
        return dinheiro("select VALOR_LIQUIDO from ANTECIPACAO_RECEBIVEIS where TIPO_RECEBIVEL = ?", {tipo});
    }
    // A money column read back with two places.
    QString dinheiro(const QString& sql, const QVariantList& v = {})
    {
        return Money::parse(value(sql, v).toString()).toSqlText(2);
    }
    int linhas(const char* tabela)
    {
        return value(QString("select count(*) from %1").arg(tabela)).toInt();
    }
    // A cheque with its own due date and value.
    int chequeEm(const QDate& vencimento, const char* valor, int numero)
    {
        const int id = cheque(1, kCPF, numero, valor);
        exec("update CHEQUE_EXTERNO set VENCIMENTO = ?, EMISSAO = ? where ID = ?", {vencimento, vencimento.addDays(-30), id});
        return id;
    }
    // Makes the write of row `n` (from 0) of the next operation fail.
    void falhaNaLinha(int n)
    {
        DepositosAntecipacoes::antesDeCadaLinha = [n](int i) {
            if (i == n) throw EDatabaseError(QStringLiteral("falha injetada"));
        };
    }
};

}  // namespace depositos_teste
