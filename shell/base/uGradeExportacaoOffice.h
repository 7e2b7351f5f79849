// The office-export window: any client dataset, read-only in a grid, written to a
// word-processor document, a spreadsheet, XML, CSV or HTML. Report forms hand it the
// dataset a report would print:
//
//     TfGradeExportacaoOffice grade(this);
//     grade.SetDataSet(DMRel->cdsX);     // already opened by the caller
//     Dialogs().ShowModal(&grade);
#pragma once

#include <QDialog>

#include "shell/base/FormBaseHooks.h"

class QAction;
class QMenu;
class QTableView;
class QToolBar;
class TClientDataSet;
class TDataSetTableModel;

class TfGradeExportacaoOffice : public QDialog {
    Q_OBJECT
public:
    explicit TfGradeExportacaoOffice(QWidget* owner = nullptr);

    // dsPrinc: the dataset the grid shows; the only data the window touches.
    void SetDataSet(TClientDataSet* ds);
    TClientDataSet* DataSet() const { return ds_; }

    QTableView* Grid = nullptr;
    QToolBar* BarraFerramentas = nullptr;
    QMenu* PopupMenuExportar = nullptr;
    QAction* ac_primeiro = nullptr;
    QAction* ac_anterior = nullptr;
    QAction* ac_proximo = nullptr;
    QAction* ac_ultimo = nullptr;
    QAction* ac_exportacao = nullptr;
    QAction* ac_sair = nullptr;
    QAction* mnExportarWord = nullptr;
    QAction* mnExportarExcel = nullptr;
    QAction* mnExportarXML = nullptr;
    QAction* mnExportarCSV = nullptr;
    QAction* mnExportarHTML = nullptr;

public Q_SLOTS:
    void ExportarPara(TTipoExportacao kind);
    void GridTitleClick(int column);
    void ac_sairExecute();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TClientDataSet* ds_ = nullptr;
    TDataSetTableModel* model_ = nullptr;
};
