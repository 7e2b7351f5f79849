// The start-up lookup thread: opens the lookup datasets that most forms need on a
// database connection of its own and hands the rows to the main thread, which loads
// them into the client datasets. Stage texts and gauge steps go out as queued signals;
// the thread never touches a window or a dataset itself.
#pragma once

#include <QThread>
#include <QVariantList>
#include <memory>
#include <vector>

#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"

// One step of the work, in order.
struct TPassoAbertura {
    enum Tipo { Estagio, Abrir, Passo } tipo;
    QString texto;    // Estagio: the stage text; Abrir: the dataset's name
    QString sql;      // Abrir: the design-time command text (empty: nothing to open)
};

// Rows read for one dataset.
struct TDadosAbertura {
    QString cdsName;
    std::vector<TFieldDef> defs;
    std::vector<QVariantList> rows;
};
using TDadosAberturaPtr = std::shared_ptr<TDadosAbertura>;
Q_DECLARE_METATYPE(TDadosAberturaPtr)

class TThread_AbrirCDS : public QThread {
    Q_OBJECT
public:
    TThread_AbrirCDS(TConnectionParams params, std::vector<TPassoAbertura> passos, QObject* parent = nullptr);
    ~TThread_AbrirCDS() override;

    // The steps of the start-up for the given edition switches; `sqlDe` gives the
    // design-time command of a dataset, or an empty text when the dataset does not
    // exist in this build or is already open.
    static std::vector<TPassoAbertura> PassosPadrao(bool bModuloLoteamento, bool bModuloAutorizacoes, bool bModuloEventos,
                                                   const std::function<QString(const QString& cdsName)>& sqlDe);

signals:
    void Estagio(const QString& texto);
    void Passo();
    void Dados(TDadosAberturaPtr dados);
    void Falhou(const QString& erro);

protected:
    void run() override;

private:
    TConnectionParams params_;
    std::vector<TPassoAbertura> passos_;
};
