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

QString DiaDaSemana(TDateTime data)
{
    if (data.value() <= 0)
        return QStringLiteral("---");
    static const char* const dias[7] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    return QString::fromUtf8(dias[DayOfWeek(data) - 1]);
}

int CalcularIdade(TDateTime nascimento, TDateTime referencia)
{
    // Whole years by the calendar: the age goes up on the birthday itself (one born on 29
    // February, on 1 March of a common year), whatever the time of day of either date.
    const QDate n = nascimento.toQDate();
    const QDate r = referencia.toQDate();
    if (!n.isValid() || !r.isValid()) return 0;
    int anos = r.year() - n.year();
    if (r.month() < n.month() || (r.month() == n.month() && r.day() < n.day())) --anos;
    return anos;
}
