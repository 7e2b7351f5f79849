// "Talão de Cheque": the company's cheque books (CHEQUE_TALAO, a numbered range of cheques
// of one bank account) and the own cheques issued from them: entered, changed, given a
// status, deleted, copied and printed, and listed for a period.
#pragma once

#include <QDate>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QAbstractButton;
class QDateEdit;
class QPushButton;
class TDBComboLookup;

class TfCadTalaoCheque : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadTalaoCheque(QWidget* parent = nullptr);

    QWidget* tsCadastro = nullptr;
    QWidget* tsEmissao = nullptr;
    TDBEdit* edtNumInicio = nullptr;
    TDBComboLookup* cboConta = nullptr;
    QLabel* lblDadosConta = nullptr;

    QLabel* lblCabecalho = nullptr;
    QPushButton* sbInserir = nullptr;
    QPushButton* sbAlterar = nullptr;
    QPushButton* sbExcluir = nullptr;
    QPushButton* sbStatus = nullptr;
    QPushButton* sbCopiaCheque = nullptr;
    QPushButton* sbImpressaoCheque = nullptr;
    QLineEdit* edtObsFiltro = nullptr;
    QDateEdit* dtInicio = nullptr;
    QDateEdit* dtFim = nullptr;
    QLineEdit* edtValorFiltro = nullptr;
    QPushButton* sbFiltrar = nullptr;
    QTableView* gridCheques = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* sbRelResumido = nullptr;

    QString sOrdemRelatorio = QStringLiteral(" order by CI.NUM_CHEQUE");

    int IDTalao() const;

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void pagCadastroShow() override;
    // A book that still holds cheques is not deleted (they would lose their book and account).
    bool ExcluiDependentes() override;
    void CarregaCheques();
    void sbFiltrarClick();
    void sbInserirClick();
    void sbAlterarClick();
    void sbStatusClick();
    void sbExcluirClick();
    void sbCopiaChequeClick();
    void sbImpressaoChequeClick();
    void sbRelResumidoClick();
    void gridChequesTitleClick(int coluna);

private:
    void liga(QAbstractButton* b, void (TfCadTalaoCheque::*handler)());
    void navega(void (TfFormBase::*mover)());
    void totais();
    void dadosConta();
    void abaCheques(bool mostrar);
    void barra(bool cheques);
    void copia(bool daBarra);
    bool leCheque();
    bool carregando_ = false;
};
