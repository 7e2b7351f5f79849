// While a TErrosDaUnidade lives on a thread, the database errors the data modules would show
// ("Erro SQL ...", TDMClientBase::MostraErroSQL) are kept instead: an operation that writes
// several rows as one unit rolls everything back and tells the user once, with what the
// database said. Errors the operation did not take (it went on and succeeded after all) are
// shown when it ends, as they would have been.
#pragma once

#include <QString>
#include <QStringList>

class TErrosDaUnidade {
public:
    TErrosDaUnidade();
    ~TErrosDaUnidade();
    TErrosDaUnidade(const TErrosDaUnidade&) = delete;
    TErrosDaUnidade& operator=(const TErrosDaUnidade&) = delete;

    // The errors kept so far, one a line after a line break (empty when none); taken: they
    // are not shown at the end.
    QString Toma();

    // For the message routine: true when a unit of this thread keeps `texto`.
    static bool Guarda(const QString& texto);

private:
    QStringList textos_;
    TErrosDaUnidade* anterior_ = nullptr;
};
