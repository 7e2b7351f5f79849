// anchors the shared precompiled headers
