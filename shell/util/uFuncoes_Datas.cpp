// Date routines.
#include "shell/util/uFuncoes.h"

#include "platform/DialogService.h"
#include "platform/Formats.h"

#include <cmath>

namespace {

// Messages of these routines go to the operator through the dialog service.
void avisar(const QString& texto)
{
    ShowMessage(texto);
}

}  // namespace

int DiasEntreDatas(TDateTime primeira, TDateTime segunda)
{
    // Steps of one day from the second date up (or down) to the first; a part of a
    // day is a whole step, binary noise of a few microseconds is not.
    constexpr double ruido = 1e-9;
    const double diferenca = primeira - segunda;
    if (diferenca > ruido)
        return int(std::ceil(diferenca - ruido));
    if (diferenca < -ruido)
        return -int(std::ceil(-diferenca - ruido));
    return 0;
}

bool ValidarData(const QString& texto)
{
    if (texto == QStringLiteral("  /  /    "))
        return true;
    TDateTime data;
    if (TryStrToDate(texto, data))
        return true;
    avisar(QString::fromUtf8("Atenção...a data digitada é inválida!"));
    return false;
}

bool ValidarPeriodo(TDateTime inicio, TDateTime fim)
{
    if (inicio > fim) {
        avisar(QString::fromUtf8("Atenção... data inicio deve ser menor ou igual a data final."));
        return false;
    }
    return true;
}

QString NomeMes(int mes)
{
    static const char* const nomes[12] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                          "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}
