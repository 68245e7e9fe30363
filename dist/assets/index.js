// Placeholder page of the back-end build: shows that the program runs until
// the front-end's own build takes the place of this folder.
const root = document.getElementById('root');
root.textContent = 'Ostravellium Pro is running. The front-end is not built yet.';
