// anchors the shared precompiled header
