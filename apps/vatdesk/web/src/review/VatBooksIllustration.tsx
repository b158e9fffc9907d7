// The books illustration of the shell and its pages, from the embedded files.
export function VatBooksIllustration({ src = '/illustrations/vat-books.svg', className }: { src?: string; className?: string }) {
  return <img src={src} className={className} width={96} height={96} alt="" decoding="async" />;
}
