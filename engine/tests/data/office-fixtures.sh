# What the fixture scripts of the folders here share (sourced, not run).

# keep_office_fixtures WORK STEM: keeps pandoc's three documents made in
# WORK (STEM-pandoc.html, .odt and .docx) in the current folder, with the
# Word and RTF files LibreOffice writes from pandoc's OpenDocument and the
# OpenDocument it writes from pandoc's Word file (STEM-lo.docx, .rtf, .odt).
keep_office_fixtures() {
    local work="$1" stem="$2"
    local profile="file://$work/profile"
    soffice --headless "-env:UserInstallation=$profile" --convert-to docx --outdir "$work/lo" "$work/$stem-pandoc.odt"
    soffice --headless "-env:UserInstallation=$profile" --convert-to rtf --outdir "$work/lo" "$work/$stem-pandoc.odt"
    soffice --headless "-env:UserInstallation=$profile" --convert-to odt --outdir "$work/lo" "$work/$stem-pandoc.docx"
    cp "$work/$stem-pandoc.html" "$work/$stem-pandoc.odt" "$work/$stem-pandoc.docx" .
    cp "$work/lo/$stem-pandoc.docx" "$stem-lo.docx"
    cp "$work/lo/$stem-pandoc.rtf" "$stem-lo.rtf"
    cp "$work/lo/$stem-pandoc.odt" "$stem-lo.odt"
}
