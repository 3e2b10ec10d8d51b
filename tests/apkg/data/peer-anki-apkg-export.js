// A deck made by another tool (anki-apkg-export from the npm registry), as a fixture.
const fs = require('fs');
const AnkiExport = require('anki-apkg-export').default;
const apkg = new AnkiExport('Peer deck');
apkg.addCard('house', 'das Haus<br>Plural: die H&auml;user');
apkg.addCard('to go &amp; come', '<div>gehen</div><div>kommen</div>');
apkg.addCard('caf\u00e9', 'Caf\u00e9 &ndash; <b>Kaffeehaus</b>', { tags: ['essen'] });
apkg.save().then(zip => { fs.writeFileSync('peer-anki-apkg-export.apkg', zip, 'binary'); console.log('ok'); })
  .catch(e => { console.error(e); process.exit(1); });
