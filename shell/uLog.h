// The audit-log viewer: the LOG rows of the current company for a period, narrowed
// by a column search and by the action, newest first. It only reads.
#pragma once

#include <QDate>

#include "data/SqlFragment.h"
#include "shell/base/uFormBase.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

class TfLog : public TfFormBase {
    Q_OBJECT
public:
    explicit TfLog(QWidget* parent = nullptr);

    // "Tipo de Pesquisa :": 0 "Período", 1 "Campos".
    QRadioButton* rbPeriodo = nullptr;
    QRadioButton* rbCampos = nullptr;
    QButtonGroup* rgTipoPesquisa = nullptr;
    QComboBox* cbxAcao = nullptr;
    QDateEdit* edtDataInicial = nullptr;
    QDateEdit* edtDataFinal = nullptr;
    QLabel* lblDataInicial = nullptr;
    QLabel* lblDataFinal = nullptr;
    QLabel* lblCampos = nullptr;
    QLabel* lblTipoConsulta = nullptr;
    QLabel* lblPesquisa = nullptr;
    QPlainTextEdit* memCampos = nullptr;
    QPlainTextEdit* memJustificativa = nullptr;
    QLineEdit* edtAcao = nullptr;

    // The condition "Localizar" adds after the period (column, action, company).
    SqlFragment CondicaoPesquisa() const;

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void bbLocalizarClick() override;
    void rgTipoPesquisaClick();
    // The viewer only reads.
    void ac_incluirExecute() override {}
    void ac_alterarExecute() override {}
    void ac_excluirExecute() override {}
    void ac_salvarExecute() override {}

private:
    void escondeBotoes();
    void mostraDetalhe();
};
