#!/usr/bin/env python3
"""Packs a folder holding an OpenDocument text (mimetype, META-INF/manifest.xml, content.xml,
styles.xml, ...) into an .odt: the mimetype first and stored, the other parts compressed.

    monta-odt.py <folder> <file.odt>
"""
import os
import sys
import zipfile


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pasta, destino = sys.argv[1], sys.argv[2]
    partes = []
    for raiz, _, arquivos in os.walk(pasta):
        for nome in arquivos:
            caminho = os.path.join(raiz, nome)
            partes.append(os.path.relpath(caminho, pasta).replace(os.sep, "/"))
    if "mimetype" not in partes or "content.xml" not in partes:
        sys.exit("monta-odt: %s holds no mimetype or content.xml" % pasta)
    os.makedirs(os.path.dirname(os.path.abspath(destino)), exist_ok=True)
    temporario = destino + ".tmp"
    with zipfile.ZipFile(temporario, "w") as z:
        z.write(os.path.join(pasta, "mimetype"), "mimetype", compress_type=zipfile.ZIP_STORED)
        for parte in sorted(p for p in partes if p != "mimetype"):
            z.write(os.path.join(pasta, parte), parte, compress_type=zipfile.ZIP_DEFLATED)
    os.replace(temporario, destino)


if __name__ == "__main__":
    main()
