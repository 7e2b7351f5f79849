// "Consulta On-line - Cidades": searches the maker's reference table MUNICIPIO_KORVA by
// name and copies the chosen municipality into the local MUNICIPIO (a new local id; the
// codes, names and state as they are). A municipality with the same name and state is
// already there: the database is asked, not the rows that happen to be loaded.
#pragma once

#include <QDialog>

#include "data/SqlFragment.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// " and UPPER(NOME) LIKE ?" with the typed text between "%", searched literally (its
// quote, backslash, "%" and "_" are plain characters).
SqlFragment CondicaoPesquisaMunicipio(const QString& texto);

class TfIntegraWeb_Korva_Municipios : public QDialog {
    Q_OBJECT
public:
    explicit TfIntegraWeb_Korva_Municipios(QWidget* parent = nullptr);

    QLineEdit* edtCidade = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QTableView* grid = nullptr;
    QPushButton* btnIntegrar = nullptr;
    QPushButton* btnCancelar = nullptr;
    bool bAchou = false;

public Q_SLOTS:
    void FormShow();
    void Pesquisar();
    void Integrar();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
