// The pieces the received-cheque control and the bank-title control build alike: the page
// that selects open documents to deposit or anticipate (period, date column, client and
// salesperson, marking, own account, date, rate, totals, grid) and the page of one stored
// operation (date, reversal buttons, account, totals, grid), with the totals of a list.
#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TClientDataSet;

// Totals of a document list: rows n, face total T, net total L (less the interest) and
// interest total J.
struct TotaisLista {
    int n = 0;
    Money total, liquido, juros;
};
TotaisLista SomaLista(TClientDataSet& ds, const QString& campoValor, const QString& campoJuros);
// "%2,50 R$ 25,00" (J as a percent of T, a blank, J); "%0,00   R$ 0,00" when T is 0.
QString TextoTotalJuros(Money total, Money juros);

class TPainelSelecao : public QWidget {
    Q_OBJECT
public:
    // `datas`: captions of the date columns the radio offers; `taxa`: with the rate field.
    TPainelSelecao(QWidget* parent, TClientDataSet* ds, const QStringList& datas, bool taxa, const QString& rotuloData);

    TClientDataSet* ds = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFim = nullptr;
    QList<QRadioButton*> rbDatas;
    QLineEdit* edtCliente = nullptr;
    QPushButton* sbCliente = nullptr;
    QLabel* lbCliente = nullptr;
    QPushButton* lkCliente = nullptr;
    QLineEdit* edtVendedor = nullptr;
    QPushButton* sbVendedor = nullptr;
    QLabel* lbVendedor = nullptr;
    QPushButton* lkVendedor = nullptr;
    QComboBox* cboDocumento = nullptr;  // "Filtro por Documento" (titles only)
    QLineEdit* edtNumCheque = nullptr;  // cheques only
    QPushButton* sbFiltrar = nullptr;
    QPushButton* sbMarcar = nullptr;
    QPushButton* sbDesmarcar = nullptr;
    QPushButton* sbInverter = nullptr;
    QComboBox* cboConta = nullptr;
    QLabel* lbAgencia = nullptr;
    QLabel* lbBanco = nullptr;
    QLabel* lbCorrentista = nullptr;
    QDateEdit* dtpData = nullptr;
    QLineEdit* edtTaxa = nullptr;
    QLabel* lbQtdRegistros = nullptr;
    QLabel* lbTotalFiltro = nullptr;
    QLabel* lbTotalMarcado = nullptr;
    QLabel* lbTotalDesmarcado = nullptr;
    QLabel* lbQtdMarcado = nullptr;
    QLabel* lbQtdDesmarcado = nullptr;
    QTableView* grid = nullptr;

    int DataEscolhida() const;
    int Conta() const;
    // The monthly rate typed, with the two decimals of the anticipation's rate (0 when it is
    // not such a number: TaxaLegivel refuses it first).
    Money Taxa() const;
    // Whether the rate can be read so: when not, the user is told why and the box takes the focus.
    bool TaxaLegivel() const;
    void Limpa();  // today, "*" for all, rate 0
    // The accounts of the current company, the first one chosen.
    void CarregaContas();
    void SelecionaConta(int idConta);
    void MostraConta();
    // After a load: marked 0; "0.0" counts.
    void Totaliza(const QString& campoValor);
    // After a marking: the marked and unmarked totals, counts with `mascara`.
    void TotalizaMarcacao(const QString& campoValor, const QString& mascara);
    void MostraColunas(const QStringList& campos, const std::vector<std::pair<const char*, const char*>>& rotulos);

Q_SIGNALS:
    void marcou();
};

class TPainelOperacao : public QWidget {
    Q_OBJECT
public:
    TPainelOperacao(QWidget* parent, TClientDataSet* ds, const QString& rotuloData, const QString& estornarUm,
                    const QString& rotuloTotal, bool juros);

    TClientDataSet* ds = nullptr;
    QLabel* lbData = nullptr;
    QPushButton* sbEstornar = nullptr;
    QPushButton* sbEstornarTodos = nullptr;
    QLabel* lbBanco = nullptr;
    QLabel* lbAgencia = nullptr;
    QLabel* lbCorrentista = nullptr;
    QLabel* lbConta = nullptr;
    QLabel* lbQtdRegistros = nullptr;
    QLabel* lbTotal = nullptr;
    QLabel* lbTotalJuros = nullptr;
    QTableView* grid = nullptr;
    QDate data;
    int idConta = 0;

    void MostraConta(int idConta);
    TotaisLista Totaliza(const QString& campoValor, const QString& campoJuros);
    void HabilitaEstorno(bool sim);
};

// The operation totals of a query page.
struct RotulosOperacoes {
    QLabel* quantidade = nullptr;
    QLabel* operacoes = nullptr;
    QLabel* bruto = nullptr;
    QLabel* liquido = nullptr;
    QLabel* desagio = nullptr;
};
void TotalizaOperacoes(TClientDataSet& ds, const QString& campoQuantidade, const RotulosOperacoes& r);

// Base of both controls: the list page or one operation being put together. While one is
// open only Salvar and Cancelar work; navigation, export and deletion never do.
class TfFormControleOperacoes : public TfFormBase {
    Q_OBJECT
public:
    using TfFormBase::TfFormBase;

    bool bEditando = false;

public Q_SLOTS:
    void ac_incluirUpdat() override;
    void ac_salvarUpdate() override;

protected:
    void estado(bool editando);
};
