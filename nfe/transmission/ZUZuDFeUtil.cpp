// The access key and its printed form.
#include "nfe/transmission/ZUZuDFeUtil.h"

#include <random>

#include "nfe/transmission/ZUZuDFeException.h"
#include "platform/Documentos.h"

namespace ZUZuDFeUtil_cpp {

constexpr int MaiorCodigoNumerico = 99999998;

int sorteioDoDispositivo()
{
    static std::random_device dispositivo;
    std::uniform_int_distribution<int> faixa(0, MaiorCodigoNumerico);
    return faixa(dispositivo);
}

TSorteioCodigoNumerico& sorteioAtual()
{
    static TSorteioCodigoNumerico sorteio;
    return sorteio;
}

int sorteia()
{
    const TSorteioCodigoNumerico& s = sorteioAtual();
    return s ? s() : sorteioDoDispositivo();
}

// The decimal text left-padded with "0" to the width; a longer text keeps its first
// characters.
QString campo(const QString& texto, int largura)
{
    return texto.rightJustified(largura, QLatin1Char('0'), true);
}

QString campo(qint64 n, int largura)
{
    return campo(QString::number(n), largura);
}

QString soDigitos(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            r += c;
    return r;
}

}  // namespace ZUZuDFeUtil_cpp

void DefinirSorteioCodigoNumerico(TSorteioCodigoNumerico sorteio)
{
    ZUZuDFeUtil_cpp::sorteioAtual() = std::move(sorteio);
}

QString GerarChaveAcesso(int AUF, TDateTime ADataEmissao, const QString& ACNPJ, int ASerie, int ANumero,
                         int ATipoEmissao, int ACodigo, int AModelo)
{
    using namespace ZUZuDFeUtil_cpp;
    if (ACodigo < -2)
        throw EZUZuDFeException(QStringLiteral("Código Numérico inválido, Chave não Gerada"));
    if (ACodigo == -1)
        ACodigo = 0;
    while (ACodigo == 0)
        ACodigo = sorteia();
    if (ACodigo == -2)
        ACodigo = 0;

    int ano, mes, dia;
    DecodeDate(ADataEmissao, ano, mes, dia);
    const QString chave = campo(AUF, 2) + campo(ano % 100, 2) + campo(mes, 2) + campo(soDigitos(ACNPJ), 14)
                        + campo(AModelo, 2) + campo(ASerie, 3) + campo(ANumero, 9) + campo(ATipoEmissao, 1)
                        + campo(ACodigo, 8);
    return chave + QString::number(DigitoModulo11(chave, 2, 9));
}

QString FormatarChaveAcesso(const QString& AChave)
{
    const QString d = ZUZuDFeUtil_cpp::soDigitos(AChave);
    QString r;
    // Every group is kept, the last one shorter when the count is not a multiple of four.
    for (qsizetype i = 0; i < d.size(); i += 4)
        r += d.mid(i, 4) + QLatin1Char(' ');
    return r.trimmed();
}
